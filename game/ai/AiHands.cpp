/*
 * Builds an arm rig once and then, each frame, fits the gun and both hands together. build() makes
 * a target, an elbow hint and an IK constraint per arm and measures palms and reaches. hold() puts
 * the gun back in its carried pose, draws it into reach, places the targets from its grips and
 * solves the arms. That order matters, since the targets follow the gun's final place. hold() is
 * called from outside after aiming, or from lateUpdate() when no aiming chain is active.
 */
#include "game/ai/AiHands.h"

#include "game/ai/AiWeapons.h"
#include "game/ai/WeaponIK.h"
#include "game/weapons/GunGrip.h"
#include "game/weapons/RaycastWeapon.h"

#include "engine/anim/Animator.h"
#include "engine/anim/BoneShape.h"
#include "engine/anim/Humanoid.h"
#include "engine/anim/Rig.h"
#include "engine/anim/TwoBoneIKConstraint.h"
#include "engine/scene/Scene.h"

#include <glm/glm.hpp>

namespace game {

void AiHands::describe(sl::Describer& d) { d.field("maxPull", maxPull, {0, 10, "m"}); }

void AiHands::start() {
    mWeapons = object().getComponent<AiWeapons>();
    mWeaponIK = object().getComponent<WeaponIK>();
    mAnimator = object().getComponent<sl::Animator>();
    build();
}

// Leaving early keeps mRig empty, and hold() then reports false on every call.
void AiHands::build() {
    sl::Humanoid* body = object().getComponent<sl::Humanoid>();
    if (!body || !body->ensureSkeleton()) return;
    using B = sl::HumanBone;
    sl::Transform* chest = body->bone(B::Chest);
    if (!chest) return;
    sl::SceneObject& arms = scene().createObject("AiArms", &transform());
    sl::Rig& rig = arms.addComponent<sl::Rig>();
    // The rig has no influence until hold() finds a gun.
    rig.weight = 0.0f;
    mRig = &rig;
    // Sets up one arm; a positive `side` means the right. When a bone is missing it returns an
    // empty handle and leaves the palm and reach at their defaults.
    auto arm = [&](B upper, B lower, B hand, float side, glm::vec3& palm, float& reach,
                   sl::Handle<sl::TwoBoneIKConstraint>& ikOut) -> sl::Handle<sl::SceneObject> {
        sl::Transform* u = body->bone(upper);
        sl::Transform* l = body->bone(lower);
        sl::Transform* h = body->bone(hand);
        if (!u || !l || !h) return {};
        sl::SceneObject& target = scene().createObject(side > 0 ? "RightHandGrip" : "LeftHandGrip", &arms.transform());
        // As a rifle is held: the right elbow out to the side, the left one down under the gun,
        // in the chest's axes so they turn with the aim.
        sl::SceneObject& hint = scene().createObject(side > 0 ? "RightElbowHint" : "LeftElbowHint", chest);
        hint.transform().setLocalPosition(side > 0 ? glm::vec3(1.0f, -0.3f, -0.3f) : glm::vec3(-0.4f, -1.0f, 0.6f));
        auto& ik = arms.addComponent<sl::TwoBoneIKConstraint>();
        ik.root = &u->object();
        ik.mid = &l->object();
        ik.tip = &h->object();
        ik.target = &target;
        ik.hint = &hint;
        ikOut = &ik;
        // The palm is the middle of the hand's shape; the hold is measured there.
        if (const sl::BoneShape* shape = h->object().getComponent<sl::BoneShape>()) palm = shape->center;
        else palm = glm::vec3(0, -0.035f * body->height, 0);
        sl::SceneObject& palmPoint = scene().createObject(side > 0 ? "RightPalm" : "LeftPalm", h);
        palmPoint.transform().setLocalPosition(palm);
        // Upper arm plus forearm, so the bend of the elbow at this moment does not matter: 0.28 m
        // and 0.26 m give 0.54 m.
        reach = glm::length(l->position() - u->position()) + glm::length(h->position() - l->position());
        return sl::Handle<sl::SceneObject>(&target);
    };
    mRightTarget = arm(B::RightUpperArm, B::RightLowerArm, B::RightHand, 1.0f, mRightPalm, mRightReach, mRightIK);
    mLeftTarget = arm(B::LeftUpperArm, B::LeftLowerArm, B::LeftHand, -1.0f, mLeftPalm, mLeftReach, mLeftIK);
    if (sl::Transform* s = body->bone(B::LeftUpperArm)) mLeftShoulder = &s->object();
    if (sl::Transform* s = body->bone(B::RightUpperArm)) mRightShoulder = &s->object();
}

RaycastWeapon* AiHands::heldGun() const {
    const AiWeapons* w = mWeapons.get();
    RaycastWeapon* gun = w ? w->currentWeapon.get() : nullptr;
    // A gun that no longer hangs under the soldier, such as a dropped one, does not count as held
    // even while the handle still names it.
    if (!gun || !gun->object().activeInHierarchy() || !gun->transform().isChildOf(transform())) return nullptr;
    // A ragdoll (the animator off) falls as it falls.
    const sl::Animator* a = mAnimator.get();
    return a && a->isActiveAndEnabled() ? gun : nullptr;
}

bool AiHands::hold() {
    RaycastWeapon* gun = heldGun();
    const sl::SceneObject* ls = mLeftShoulder.get();
    const sl::SceneObject* rs = mRightShoulder.get();
    mHolding = gun && mRig.alive() && ls && rs;
    // Weight 0 gives the arms back to the animation as soon as the gun is gone.
    if (sl::Rig* rig = mRig.get()) rig->weight = mHolding ? 1.0f : 0.0f;
    if (!mHolding) return false;
    sl::Transform& g = gun->transform();
    // The pose is read once per gun, before any drawing back. Read every frame, it would include
    // the last pull, and 0.1 m would grow to 0.2 m on the next frame.
    if (mGun.get() != gun) {
        mGun = gun;
        mGrip = GunGrip::partsOf(g);
        mGunPosition = g.localPosition();
        mGunRotation = g.localRotation();
    }
    // From where the socket carries it, drawn back as far as the hands need.
    g.setLocalPose(mGunPosition, mGunRotation);
    GunGrip::Arms arms;
    arms.leftShoulder = ls->transform().position();
    arms.rightShoulder = rs->transform().position();
    arms.leftPalm = mLeftPalm;
    arms.rightPalm = mRightPalm;
    arms.leftReach = mLeftReach;
    arms.rightReach = mRightReach;
    GunGrip::pullIntoReach(g, g, mGrip, arms, maxPull);
    GunGrip::Hold r;
    // Both holds are taken after the pull, because they depend on where the gun ended up.
    GunGrip::right(g, mGrip, r);
    const GunGrip::Hold l = GunGrip::left(g, mGrip);
    // The constraint moves the hand bone, not the palm, so the hold is converted to a wrist
    // position using the palm's offset.
    if (sl::SceneObject* t = mRightTarget.get()) t->transform().setPositionAndRotation(GunGrip::wrist(r, mRightPalm), r.rotation);
    if (sl::SceneObject* t = mLeftTarget.get()) t->transform().setPositionAndRotation(GunGrip::wrist(l, mLeftPalm), l.rotation);
    // Solved here directly, so the arms meet the targets just placed in this same call.
    for (auto* ik : {mRightIK.get(), mLeftIK.get()})
        if (ik && ik->isActiveAndEnabled()) ik->evaluate();
    return true;
}

void AiHands::lateUpdate() {
    // The aiming chain solves first and then calls hold(); without one the hands hold here.
    const WeaponIK* ik = mWeaponIK.get();
    // Skipping the call while the aiming chain is active keeps the hands from being placed before
    // the body has turned.
    if (!ik || !ik->isActiveAndEnabled()) hold();
}

} // namespace game
