/*
 * Fires the bindings stored in level data: each target handle is resolved when the event fires,
 * and the named operation runs under HookGuard.
 */
#include "engine/scene/EventListBase.h"

#include "engine/scene/Component.h"
#include "engine/scene/HookGuard.h"
#include "engine/scene/Log.h"

namespace sl {

void EventListBase::invokeBindings(const Value& eventArg) const {
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const Binding& b = bindings[i];
        auto* c = dynamic_cast<Component*>(b.target.target());
        if (!c) continue; // a destroyed target reads as absent
        // Starts true so that an operation that throws, leaving it unassigned, is not also
        // reported as missing.
        bool found = true;
        HookGuard::run(*c, "operation", [&] { found = c->callOperation(b.operation, b.useEventArg ? eventArg : b.constant); });
        if (!found)
            Log::write("event: " + std::string(c->typeName()) + " has no operation '" + b.operation + "'");
    }
}

} // namespace sl
