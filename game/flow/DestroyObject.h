#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

// Removes its object 5 seconds (scaled time) after its first frame; dropped magazines carry it.
class DestroyObject : public sl::Behaviour {
    SL_COMPONENT(DestroyObject)
protected:
    void start() override;
};

} // namespace game
