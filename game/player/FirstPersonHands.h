#pragma once

#include "game/weapons/GunGrip.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

#include <glm/vec3.hpp>

#include <vector>

namespace sl {
class BoneShape;
class Rig;
class TwoBoneIKConstraint;
class Transform;
}

namespace game {

class Myplayer;
class RaycastWeapon;

// The player's arms. With a gun drawn both hands hold it, in both views (two-bone IK): the
// right palm on its grip and the left palm on its handguard (see GunGrip). Bare-handed in first
// person both hands rest at points in front of the camera; bare-handed in third person the arms
// are left to the animation. In first person the head and neck are not drawn, so the view is
// not blocked from inside. The IK rig is made on the first frame, under the player's object,
// with a palm point under each hand bone ("RightPalm", "LeftPalm") that the hold is measured by.
class FirstPersonHands : public sl::Behaviour {
    SL_COMPONENT(FirstPersonHands)
public:
    sl::Handle<Myplayer> player;             // level data: the player whose camera mode is followed
    sl::Handle<sl::SceneObject> fpsCamera;    // level data: the first-person camera's object
    // Bare-handed hand targets in the camera's axes (x right, y up, z forward), metres.
    glm::vec3 rightHand{0.24f, -0.36f, 0.66f};
    glm::vec3 leftHand{0.04f, -0.33f, 1.05f};
    // Hands on the drawn gun in third person as well (off: the arms follow the animation there).
    bool thirdPerson = true;

    void describe(sl::Describer& d) override;
    // True once the rig exists (the player has a humanoid skeleton).
    bool ready() const { return mRig.alive(); }

    // Puts both hands on the drawn gun now (the IK is solved at once, so a gun placed after the
    // animation step is held in the same frame); false when no gun is held. WeaponHolder calls
    // it after placing the gun.
    bool hold();
    // Moves `carrier` (the drawn gun's parent) back along the gun's barrel until the left hand
    // reaches its hold, and towards the right shoulder until the right hand reaches the grip, so
    // that long guns, and guns turned far from the body, stay in both hands.
    // `maxPull` caps how far (metres) the gun may be moved.
    void fit(sl::Transform& carrier, const sl::Transform& gun, float maxPull = 10.0f);
    // How far the chest is below its rest height, in the player's axes (metres, >= 0 when
    // crouched): a drawn gun is carried that much lower.
    float chestDrop() const;
    // Whether the hands hold the drawn gun this frame.
    bool holding() const { return mHolding; }

protected:
    void start() override;
    void update() override;
    void lateUpdate() override;

private:
    void build();
    void showHead(bool on);
    bool wantsGun() const;
    RaycastWeapon* drawnGun() const;
    // Puts the hand targets on the gun's holds.
    void aimTargets(const sl::Transform& gun);
    // In first person the gun stays far enough forward to be seen, beyond the left arm's reach
    // for a long gun: the left arm is lengthened there (forearm and upper arm alike, by at most
    // `kMaxLeftStretch`) just enough for the palm to reach its hold; elsewhere it is its own length.
    void stretchLeftArm(bool reach);
    static constexpr float kMaxLeftStretch = 1.5f;
    // The drawn gun's grip parts, found again only when the gun changes.
    const GunGrip::Parts& gripOf(const sl::Transform& gun);

    sl::Handle<sl::Rig> mRig;
    sl::Handle<sl::SceneObject> mRightTarget, mLeftTarget;
    sl::Handle<sl::TwoBoneIKConstraint> mRightIK, mLeftIK;
    sl::Handle<sl::SceneObject> mLeftShoulder, mRightShoulder, mChest;
    sl::Handle<sl::BoneShape> mHead, mNeck;
    glm::vec3 mRightPalm{0, -0.1f, 0}, mLeftPalm{0, -0.1f, 0}; // palm points in the hand bones' space
    float mLeftReach = 1.0f, mRightReach = 1.0f; // shoulder to wrist, arm straight (metres)
    sl::Handle<sl::SceneObject> mLeftElbow, mLeftWrist;
    glm::vec3 mLeftElbowRest{0.0f}, mLeftWristRest{0.0f}; // their rest positions in their parents' space
    float mLeftStretch = 1.0f;
    sl::Handle<sl::SceneObject> mGripOf;
    GunGrip::Parts mGrip;
    float mChestRest = 0.0f;   // the chest's rest height in the player's axes
    bool mHeadShown = true;
    bool mHolding = false;
};

} // namespace game
