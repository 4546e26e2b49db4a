#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

#include <glm/vec2.hpp>

#include <vector>

namespace sl {
class Animator;
class RectTransform;
}

namespace game {

// On the HUD's crosshair, beside the HUD animation controller that the guns' recoil plays
// ("recoil_" + the gun's name on layer 0, `ActiveWeapon.RecoilUIontroller`): while such a
// state runs, the crosshair's arms (its children other than the centre dot) stand out from the
// centre by `spread` pixels at the shot, closing again over the state's length, so each shot
// shows on the HUD as well as in the camera's kick.
class CrosshairKick : public sl::Behaviour {
    SL_COMPONENT(CrosshairKick)
public:
    sl::Handle<sl::Animator> animator; // level data: the HUD recoil controller
    float spread = 9.0f;               // pixels (reference resolution) at the moment of the shot
    float bloomPerShot = 0.0f;         // pixels; 0: each shot opens the arms by `spread` alone
    float maxBloom = 0.0f;             // pixels
    float bloomRecovery = 30.0f;       // pixels per second

    void describe(sl::Describer& d) override;
    // Pixels the arms stand out now (0 at rest).
    float currentSpread() const { return mCurrent; }
    float currentBloom() const { return mBloom; }

protected:
    void start() override;
    void lateUpdate() override;

private:
    struct Arm {
        sl::Handle<sl::RectTransform> rect;
        glm::vec2 rest{0.0f};
        glm::vec2 out{0.0f}; // unit direction away from the centre
    };
    std::vector<Arm> mArms;
    float mCurrent = 0;
    float mBloom = 0;
    float mLastKick = 0; // the kick of the last frame, to tell a new shot (the kick jumping up)
};

} // namespace game
