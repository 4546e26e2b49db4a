#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

// Marks the first-person camera object; it has no settings and no work.
class FpsCamera : public sl::Behaviour {
    SL_COMPONENT(FpsCamera)
};

} // namespace game
