#pragma once

#include <cassert>
#include <memory>
#include <utility>

namespace sl {

// Owns one service of the runtime whose class lives in a module above engine/scene, so that the
// runtime can hold it while naming its type only by a declaration ahead. The code that builds
// the runtime provides the service (where its type is complete); the slot deletes it with the
// deleter made there.
template <class T>
class ServiceSlot {
public:
    ServiceSlot() = default;
    ServiceSlot(const ServiceSlot&) = delete;
    ServiceSlot& operator=(const ServiceSlot&) = delete;
    ~ServiceSlot() { reset(); }

    // Replaces the held service (the old one is destroyed first).
    void provide(std::unique_ptr<T> service) {
        reset();
        mService = service.release();
        mDelete = [](T* p) { delete p; };
    }
    bool provided() const { return mService != nullptr; }
    // Asserts that the service was provided.
    T& get() const {
        assert(mService && "service not provided to this runtime");
        return *mService;
    }
    void reset() {
        if (mService) mDelete(std::exchange(mService, nullptr));
    }

private:
    T* mService = nullptr;
    void (*mDelete)(T*) = nullptr;
};

} // namespace sl
