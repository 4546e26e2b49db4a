/*
 * Makes the event list and the call that fires it reachable by name.
 */
#include "game/player/ActionAnimationEvent.h"

namespace game {

void ActionAnimationEvent::describe(sl::Describer& d) {
    d.field("AnimationEvent", AnimationEvent);
    d.op("OnAnimationEvent", [this](const std::string& name) { OnAnimationEvent(name); });
}

} // namespace game
