/*
 * Runs each data binding by finding its target and calling the named operation on it.
 */
#include "engine/scene/EventListBase.h"

#include "engine/scene/Component.h"
#include "engine/scene/Log.h"

namespace sl {

void EventListBase::invokeBindings(const Value& eventArg) const {
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const Binding& b = bindings[i];
        auto* c = dynamic_cast<Component*>(b.target.target());
        if (!c) continue; // a destroyed target reads as absent
        // The binding chooses between the event's argument and its own constant. Only an unknown
        // name is logged, not an argument that fails to convert.
        if (!c->callOperation(b.operation, b.useEventArg ? eventArg : b.constant))
            Log::write("event: " + std::string(c->typeName()) + " has no operation '" + b.operation + "'");
    }
}

} // namespace sl
