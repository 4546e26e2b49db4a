#pragma once

#include "engine/scene/EventList.h"

#include <string>

namespace game {

// The event an animation-event relay raises with the text its clip passed; listeners are added
// by code or bound in level data, and dispatch on that text.
class AnimationEvents : public sl::EventList<std::string> {};

} // namespace game
