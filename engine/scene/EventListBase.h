#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/Value.h"

#include <string>
#include <vector>

namespace sl {

// The stored part of an event list: bindings made in level data, each calling an operation of
// a component by name, with a constant argument or with the event's own argument.
class EventListBase {
public:
    struct Binding {
        HandleBase target;      // a component
        std::string operation;
        Value constant;         // used when useEventArg is false
        bool useEventArg = false;
    };

    virtual ~EventListBase() = default;
    virtual ArgType argType() const = 0;

    std::vector<Binding> bindings;

protected:
    void invokeBindings(const Value& eventArg) const;
};

} // namespace sl
