/*
 * Exposes the event list and an operation that fires it by name.
 */
#include "game/vehicles/CarAnimationEvents.h"

namespace game {

void CarAnimationEvents::describe(sl::Describer& d) {
    d.field("CarAnimationEvent", CarAnimationEvent);
    d.op("OnAnimationEvent", [this](const std::string& name) { OnAnimationEvent(name); });
}

} // namespace game
