#pragma once

#include "engine/scene/HandleTable.h"

#include <type_traits>

namespace sl {

// Untyped part of a weak handle; what the describe declaration and template copies work on.
class HandleBase {
public:
    HandleBase() = default;
    explicit HandleBase(const Referenceable* r) : mId(r ? r->handleId() : HandleTable::Id{}) {}
    Referenceable* target() const { return HandleTable::instance().get(mId); }
    void reset(const Referenceable* r = nullptr) { mId = r ? r->handleId() : HandleTable::Id{}; }
    bool alive() const { return target() != nullptr; }
    explicit operator bool() const { return alive(); }
    HandleTable::Id id() const { return mId; }
    bool operator==(const HandleBase& o) const { return mId == o.mId; }

protected:
    HandleTable::Id mId;
};

// A weak reference to a scene object or component. Reads as absent (nullptr) once the
// target has been destroyed; never dangles.
template <class T>
class Handle : public HandleBase {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) : HandleBase(static_cast<const Referenceable*>(p)) {}
    Handle(T& p) : HandleBase(static_cast<const Referenceable*>(&p)) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Handle(const Handle<U>& o) : HandleBase(static_cast<const Referenceable*>(o.get())) {}

    T* get() const { return static_cast<T*>(target()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    Handle& operator=(T* p) {
        reset(p);
        return *this;
    }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(const Handle& o) const { return HandleBase::operator==(o); }
};

} // namespace sl
