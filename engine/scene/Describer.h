#pragma once

#include "engine/scene/FieldRange.h"
#include "engine/scene/Handle.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Value.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace sl {

class EventListBase;

using AcceptsFn = bool (*)(Referenceable*);

// A described reference field: a weak handle and a test of what it may point at.
struct HandleField {
    HandleBase* handle;
    AcceptsFn accepts;
};

// A described list of references (std::vector<Handle<T>>).
struct HandleListField {
    void* list;
    std::size_t (*size)(void* list);
    HandleBase& (*at)(void* list, std::size_t i);
    void (*resize)(void* list, std::size_t n);
    AcceptsFn accepts;
};

struct EventField {
    EventListBase* event;
};

// A colour is an RGBA glm::vec4 described through this wrapper, so that files can say
// "#rrggbb" or [r,g,b,a].
struct Color {
    glm::vec4 rgba{1.0f};
};

// What a described field points at. Every configurable field of a component is one of these.
using FieldRef = std::variant<bool*, int*, float*, std::string*, glm::vec2*, glm::vec3*, glm::vec4*,
                              glm::quat*, LayerMask*, Color*, std::vector<float>*, std::vector<int>*,
                              std::vector<std::string>*, std::vector<glm::vec2>*, std::vector<glm::vec3>*, HandleField,
                              HandleListField, EventField>;

// True when every number of the field lies in `range`; otherwise `error` names the first that
// does not ("element 2: 70 is out of range (0..64)"). Non-numeric fields always pass.
bool fieldInRange(const FieldRef& f, const FieldRange& range, std::string& error);
// Pulls every number of the field into `range`; true when one had to move.
bool clampField(const FieldRef& f, const FieldRange& range);

// A described operation, callable by name without allocating.
struct OperationRef {
    void* callable;
    void (*invoke)(void* callable, const Value& arg);
    ArgType arg;
};

// Converts a Value to an operation's argument type; false when it does not fit.
bool valueAs(const Value& v, bool& out);
bool valueAs(const Value& v, int& out);
bool valueAs(const Value& v, float& out);
bool valueAs(const Value& v, std::string& out);

template <class T>
constexpr ArgType argTypeOf() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>) return ArgType::Bool;
    else if constexpr (std::is_same_v<U, int>) return ArgType::Int;
    else if constexpr (std::is_same_v<U, float>) return ArgType::Float;
    else return ArgType::Text;
}

// The visitor of a component's describe(): one declaration of fields and operations serves
// the level loader, template copies, the headless runner's queries and the inspector.
class Describer {
public:
    virtual ~Describer() = default;
    // Called once per described field; `range` is unbounded where the declaration gives none.
    virtual void fieldRef(const char* name, FieldRef ref, const FieldRange& range) = 0;
    virtual void operationRef(const char* /*name*/, const OperationRef& /*op*/) {}

    void field(const char* name, bool& v) { fieldRef(name, &v, {}); }
    void field(const char* name, int& v, const FieldRange& r = {}) { fieldRef(name, &v, r); }
    void field(const char* name, float& v, const FieldRange& r = {}) { fieldRef(name, &v, r); }
    void field(const char* name, std::string& v) { fieldRef(name, &v, {}); }
    void field(const char* name, glm::vec2& v, const FieldRange& r = {}) { fieldRef(name, &v, r); }
    void field(const char* name, glm::vec3& v, const FieldRange& r = {}) { fieldRef(name, &v, r); }
    void field(const char* name, glm::vec4& v, const FieldRange& r = {}) { fieldRef(name, &v, r); }
    void field(const char* name, glm::quat& v) { fieldRef(name, &v, {}); }
    void field(const char* name, LayerMask& v) { fieldRef(name, &v, {}); }
    void field(const char* name, Color& v) { fieldRef(name, &v, {}); }
    void field(const char* name, std::vector<float>& v, const FieldRange& r = {}) { fieldRef(name, &v, r); }
    void field(const char* name, std::vector<int>& v, const FieldRange& r = {}) { fieldRef(name, &v, r); }
    void field(const char* name, std::vector<std::string>& v) { fieldRef(name, &v, {}); }
    void field(const char* name, std::vector<glm::vec2>& v, const FieldRange& r = {}) { fieldRef(name, &v, r); }
    void field(const char* name, std::vector<glm::vec3>& v, const FieldRange& r = {}) { fieldRef(name, &v, r); }
    void field(const char* name, EventListBase& e) { fieldRef(name, EventField{&e}, {}); }

    template <class T>
    void field(const char* name, Handle<T>& h) {
        fieldRef(name, HandleField{&h, +[](Referenceable* r) { return dynamic_cast<T*>(r) != nullptr; }}, {});
    }

    template <class T>
    void field(const char* name, std::vector<Handle<T>>& list) {
        using L = std::vector<Handle<T>>;
        HandleListField f{
            &list,
            +[](void* l) { return static_cast<L*>(l)->size(); },
            +[](void* l, std::size_t i) -> HandleBase& { return (*static_cast<L*>(l))[i]; },
            +[](void* l, std::size_t n) { static_cast<L*>(l)->resize(n); },
            +[](Referenceable* r) { return dynamic_cast<T*>(r) != nullptr; },
        };
        fieldRef(name, f, {});
    }

    // An operation with no argument or one of bool, int, float, std::string.
    template <class F>
    void op(const char* name, F&& fn) {
        using Fn = std::remove_reference_t<F>;
        if constexpr (std::is_invocable_v<Fn&>) {
            operationRef(name, OperationRef{(void*)&fn, +[](void* c, const Value&) { (*static_cast<Fn*>(c))(); },
                                            ArgType::None});
        } else {
            opWithArg(name, fn, &Fn::operator());
        }
    }

private:
    template <class Fn, class C, class A>
    void opWithArg(const char* name, Fn& fn, void (C::*)(A) const) {
        using U = std::remove_cvref_t<A>;
        operationRef(name, OperationRef{(void*)&fn,
                                        +[](void* c, const Value& v) {
                                            U a{};
                                            if (valueAs(v, a)) (*static_cast<Fn*>(c))(a);
                                        },
                                        argTypeOf<U>()});
    }
};

} // namespace sl
