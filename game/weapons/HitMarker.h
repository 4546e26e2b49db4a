#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

// Marks the HUD's hit marker object. The player's guns show it on a hit and hide it 0.2 s later.
class HitMarker : public sl::Behaviour {
    SL_COMPONENT(HitMarker)
};

} // namespace game
