#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

// A point one unit toward -x and two up from the player in world axes (it does not turn with
// the player), for cameras to follow or look at.
class CameraTarget : public sl::Behaviour {
    SL_COMPONENT(CameraTarget)
public:
    sl::Handle<sl::SceneObject> player;

    void describe(sl::Describer& d) override { d.field("player", player); }

protected:
    void update() override;
};

} // namespace game
