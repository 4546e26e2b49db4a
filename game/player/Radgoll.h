#pragma once

#include "game/core/RagdollSwitch.h"

namespace sl {
class OrbitCamera;
}

namespace game {

// The player's ragdoll switch: kinematic bodies following the animation while alive; on death
// the player's behaviours stop, the camera watches the body and the body falls freely.
class Radgoll : public RagdollSwitch {
    SL_COMPONENT(Radgoll)
public:
    sl::Handle<sl::OrbitCamera> maincam;
    sl::Handle<sl::SceneObject> Player;
    sl::Handle<sl::SceneObject> rad;

    void describe(sl::Describer& d) override;
    void ActivateRadgoll() override;

protected:
    void start() override;
};

} // namespace game
