#pragma once

#include "game/weapons/GunGrip.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace sl {
class Animator;
class Rig;
class TwoBoneIKConstraint;
} // namespace sl

namespace game {

class AiWeapons;
class RaycastWeapon;
class WeaponIK;

// A soldier's hands on its gun: the right palm on the grip and the left on the handguard (see
// GunGrip), through two-bone IK on each arm, solved after the aiming chain has turned the body
// (WeaponIK calls hold() once it has aimed), so the hands stay on the gun in every state it is
// carried in. The gun is carried by its socket; when a hand cannot reach its hold from there the
// gun is drawn back towards the body (by at most `maxPull`). The rig is made on the first frame
// under the soldier's object, with a palm point under each hand bone ("RightPalm", "LeftPalm").
// Without a gun, or while the body is a ragdoll, the arms are the animation's.
class AiHands : public sl::Behaviour {
    SL_COMPONENT(AiHands)
public:
    float maxPull = 1.0f; // metres, 0..10

    void describe(sl::Describer& d) override;
    // Puts both hands on the soldier's gun now; false when it holds none.
    bool hold();
    bool holding() const { return mHolding; }

protected:
    void start() override;
    void lateUpdate() override;

private:
    void build();
    RaycastWeapon* heldGun() const;

    sl::Handle<AiWeapons> mWeapons;
    sl::Handle<WeaponIK> mWeaponIK;
    sl::Handle<sl::Animator> mAnimator;
    sl::Handle<sl::Rig> mRig;
    sl::Handle<sl::SceneObject> mRightTarget, mLeftTarget, mLeftShoulder, mRightShoulder;
    sl::Handle<sl::TwoBoneIKConstraint> mRightIK, mLeftIK;
    sl::Handle<RaycastWeapon> mGun;            // the gun whose carried pose is kept below
    GunGrip::Parts mGrip;                      // and its grip parts, found once per gun
    glm::vec3 mGunPosition{0.0f};              // its pose under its parent as the socket holds it
    glm::quat mGunRotation{1, 0, 0, 0};
    glm::vec3 mRightPalm{0, -0.1f, 0}, mLeftPalm{0, -0.1f, 0};
    float mLeftReach = 1.0f, mRightReach = 1.0f;
    bool mHolding = false;
};

} // namespace game
