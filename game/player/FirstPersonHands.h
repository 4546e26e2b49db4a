#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

#include <glm/vec3.hpp>

namespace sl {
class BoneShape;
class Rig;
}

namespace game {

class Myplayer;

// The player's own body seen from the first-person camera: while `Myplayer.Fps` is set both
// arms reach into the view (two-bone IK): with a gun drawn the right hand takes its grip and the
// left hand its handguard (the front of the gun when it has none); bare-handed both hands rest
// at points in front of the camera. The head and neck are not drawn so the view is not blocked
// from inside. In third person the arms are left to the animation. The IK rig is made on the
// first frame, under the player's object.
class FirstPersonHands : public sl::Behaviour {
    SL_COMPONENT(FirstPersonHands)
public:
    sl::Handle<Myplayer> player;             // level data: the player whose camera mode is followed
    sl::Handle<sl::SceneObject> fpsCamera;    // level data: the first-person camera's object
    // Bare-handed hand targets in the camera's axes (x right, y up, z forward), metres.
    glm::vec3 rightHand{0.24f, -0.36f, 0.66f};
    glm::vec3 leftHand{0.04f, -0.33f, 1.05f};

    void describe(sl::Describer& d) override;
    // True once the rig exists (the player has a humanoid skeleton).
    bool ready() const { return mRig.alive(); }

protected:
    void start() override;
    void update() override;

private:
    void build();
    void showHead(bool on);
    // Puts the hand targets on the drawn gun; false when no gun is drawn.
    bool holdGun();

    sl::Handle<sl::Rig> mRig;
    sl::Handle<sl::SceneObject> mRightTarget, mLeftTarget;
    sl::Handle<sl::BoneShape> mHead, mNeck;
    bool mHeadShown = true;
};

} // namespace game
