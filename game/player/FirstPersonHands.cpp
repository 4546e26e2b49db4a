/*
 * Builds an IK rig over the player's arm bones once, then steers it every frame. update() picks
 * the mode: hands on the gun, hands at fixed points before the camera, or rig weight zero so the
 * animation shows. hold() repeats the gun case after the gun has moved and solves the constraints
 * at once. The hand targets are shared by both modes, so each mode writes positions and rotation
 * weight anew. The lengths, palm points and rest positions measured in build() feed the
 * stretching, fit() and chestDrop().
 */
#include "game/player/FirstPersonHands.h"

#include "engine/anim/BoneShape.h"
#include "engine/anim/Humanoid.h"
#include "engine/anim/Rig.h"
#include "engine/anim/TwoBoneIKConstraint.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Scene.h"
#include "game/player/Actionanim.h"
#include "game/player/Myplayer.h"
#include "game/weapons/ActiveWeapon.h"
#include "game/weapons/GunGrip.h"
#include "game/weapons/RaycastWeapon.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace game {

void FirstPersonHands::describe(sl::Describer& d) {
    d.field("player", player);
    d.field("fpsCamera", fpsCamera);
    d.field("rightHand", rightHand, {-10, 10, "m"});
    d.field("leftHand", leftHand, {-10, 10, "m"});
    d.field("thirdPerson", thirdPerson);
}

void FirstPersonHands::start() { build(); }

// Returns before the rig is made when the player, camera or skeleton is missing; ready() then
// stays false and hold() does nothing.
void FirstPersonHands::build() {
    Myplayer* p = player.get();
    sl::SceneObject* cam = fpsCamera.get();
    if (!p || !cam) return;
    sl::Humanoid* body = p->object().getComponent<sl::Humanoid>();
    if (!body || !body->ensureSkeleton()) return;
    using B = sl::HumanBone;
    sl::SceneObject& arms = scene().createObject("FirstPersonArms", &p->transform());
    sl::Rig& rig = arms.addComponent<sl::Rig>();
    rig.weight = 0.0f;
    mRig = &rig;
    // Sets up one arm and returns its target. If a bone is missing the handle is empty, and that
    // arm's palm and reach keep their defaults. `side` is 1 for right and -1 for left; it mirrors
    // the elbow hint, giving x = 0.7 or -0.7.
    auto arm = [&](B upper, B lower, B hand, const char* name, const glm::vec3& at, float side, glm::vec3& palm,
                   sl::Handle<sl::TwoBoneIKConstraint>& ikOut) {
        sl::Transform* u = body->bone(upper);
        sl::Transform* l = body->bone(lower);
        sl::Transform* h = body->bone(hand);
        if (!u || !l || !h) return sl::Handle<sl::SceneObject>();
        // The targets hang under the camera, so the bare-handed offsets follow the view without
        // being recomputed.
        sl::SceneObject& target = scene().createObject(name, &cam->transform());
        target.transform().setLocalPosition(at);
        // The elbows bend down and out, as when holding a gun.
        sl::SceneObject& hint = scene().createObject(std::string(name) + "Elbow", &cam->transform());
        hint.transform().setLocalPosition({side * 0.7f, -0.8f, 0.3f});
        auto& ik = arms.addComponent<sl::TwoBoneIKConstraint>();
        ik.root = &u->object();
        ik.mid = &l->object();
        ik.tip = &h->object();
        ik.target = &target;
        ik.hint = &hint;
        ik.targetRotationWeight = 0.0f;
        ikOut = &ik;
        // The palm is the middle of the drawn hand; the hold is measured there.
        if (const sl::BoneShape* shape = h->object().getComponent<sl::BoneShape>()) palm = shape->center;
        else palm = glm::vec3(0, -0.035f * body->height, 0);
        sl::SceneObject& palmPoint = scene().createObject(side > 0 ? "RightPalm" : "LeftPalm", h);
        palmPoint.transform().setLocalPosition(palm);
        // Adding the two bone lengths gives the straight-arm reach whatever the elbow's bend at
        // this moment: 0.3 and 0.25 give 0.55.
        const float reach = glm::length(l->position() - u->position()) + glm::length(h->position() - l->position());
        (side < 0 ? mLeftReach : mRightReach) = reach;
        return sl::Handle<sl::SceneObject>(&target);
    };
    mRightTarget = arm(B::RightUpperArm, B::RightLowerArm, B::RightHand, "RightHandView", rightHand, 1.0f, mRightPalm, mRightIK);
    mLeftTarget = arm(B::LeftUpperArm, B::LeftLowerArm, B::LeftHand, "LeftHandView", leftHand, -1.0f, mLeftPalm, mLeftIK);
    if (sl::Transform* s = body->bone(B::LeftUpperArm)) mLeftShoulder = &s->object();
    if (sl::Transform* e = body->bone(B::LeftLowerArm)) {
        mLeftElbow = &e->object();
        mLeftElbowRest = e->localPosition();
    }
    if (sl::Transform* h = body->bone(B::LeftHand)) {
        mLeftWrist = &h->object();
        mLeftWristRest = h->localPosition();
    }
    if (sl::Transform* s = body->bone(B::RightUpperArm)) mRightShoulder = &s->object();
    if (sl::Transform* c = body->bone(B::Chest)) {
        mChest = &c->object();
        // start() runs before the first animation step: the skeleton is at rest.
        mChestRest = p->transform().inverseTransformPoint(c->position()).y;
    }
    if (sl::Transform* head = body->bone(B::Head)) mHead = head->object().getComponent<sl::BoneShape>();
    if (sl::Transform* neck = body->bone(B::Neck)) mNeck = neck->object().getComponent<sl::BoneShape>();
}

// Acts only on a change, because the search through the child renderers is too much to repeat each
// frame. mHeadShown starts true, matching a body that is drawn whole.
void FirstPersonHands::showHead(bool on) {
    if (on == mHeadShown) return;
    mHeadShown = on;
    if (sl::BoneShape* h = mHead.get()) h->setEnabled(on);
    if (sl::BoneShape* n = mNeck.get()) n->setEnabled(on);
    // A skinned body folds its head away instead.
    if (const Myplayer* p = player.get()) {
        std::vector<sl::SkinnedMeshRenderer*> bodies;
        p->object().getComponentsInChildren<sl::SkinnedMeshRenderer>(bodies);
        for (sl::SkinnedMeshRenderer* b : bodies) {
            auto& hidden = b->hiddenBones;
            // Each name is looked up first, so hiding doesn't add a name that is already listed.
            for (const char* bone : {"Head", "Neck"}) {
                auto it = std::find(hidden.begin(), hidden.end(), bone);
                if (on && it != hidden.end()) hidden.erase(it);
                else if (!on && it == hidden.end()) hidden.emplace_back(bone);
            }
        }
    }
}

RaycastWeapon* FirstPersonHands::drawnGun() const {
    const ActiveWeapon* w = ActiveWeapon::Instance;
    return w ? w->GunInHands() : nullptr;
}

// update() and hold() use drawnGun() without a null check of their own, so true must keep meaning
// that both the player and a gun exist.
bool FirstPersonHands::wantsGun() const {
    const Myplayer* p = player.get();
    if (!p || p->dead || !drawnGun()) return false;
    // Climbs and vaults put the hands on the ledge.
    if (const Actionanim* a = Actionanim::Instance; a && (a->climb || a->grav)) return false;
    return p->Fps || thirdPerson;
}

void FirstPersonHands::update() {
    Myplayer* p = player.get();
    const bool fps = p && p->Fps && !p->dead;
    mHolding = wantsGun();
    // Bare-handed first person also needs full weight, as the hands rest at camera points; a dead
    // player gets zero in either view.
    if (sl::Rig* rig = mRig.get()) rig->weight = fps || mHolding ? 1.0f : 0.0f;
    if (mHolding) {
        aimTargets(drawnGun()->transform());
    } else {
        // Puts the arm back to its own length, since hold() may have stretched it for a gun that
        // is now away.
        stretchLeftArm(false);
        // aimTargets() leaves the targets at world poses on the gun, so the local offsets must be
        // written again here.
        if (sl::SceneObject* t = mRightTarget.get()) t->transform().setLocalPosition(rightHand);
        if (sl::SceneObject* t = mLeftTarget.get()) t->transform().setLocalPosition(leftHand);
        // The targets still carry the gun's rotation; zero weight keeps it from twisting the bare
        // hands.
        for (auto* ik : {mRightIK.get(), mLeftIK.get()})
            if (ik) ik->targetRotationWeight = 0.0f;
    }
    showHead(!fps);
}

void FirstPersonHands::lateUpdate() {
    // The gun may have moved after the animation step (WeaponHolder places it then and calls
    // hold() itself; this covers a gun placed by anything else).
    if (mHolding) hold();
}

const GunGrip::Parts& FirstPersonHands::gripOf(const sl::Transform& gun) {
    // Compares the gun object with the one last searched, so parts added to or removed from the
    // same gun later are not noticed.
    if (mGripOf.get() != &gun.object()) {
        mGrip = GunGrip::partsOf(gun);
        mGripOf = &gun.object();
    }
    return mGrip;
}

void FirstPersonHands::aimTargets(const sl::Transform& gun) {
    const GunGrip::Parts& parts = gripOf(gun);
    GunGrip::Hold r, l;
    GunGrip::right(gun, parts, r);
    l = GunGrip::left(gun, parts);
    // The IK moves the wrist, while the hold is given for the palm; wrist() turns one into the
    // other using the palm point measured in build().
    if (sl::SceneObject* t = mRightTarget.get()) t->transform().setPositionAndRotation(GunGrip::wrist(r, mRightPalm), r.rotation);
    if (sl::SceneObject* t = mLeftTarget.get()) t->transform().setPositionAndRotation(GunGrip::wrist(l, mLeftPalm), l.rotation);
    for (auto* ik : {mRightIK.get(), mLeftIK.get()})
        if (ik) ik->targetRotationWeight = 1.0f;
}

// Order matters: the targets are placed first because stretchLeftArm() measures the distance to
// the left one, and the bones are lengthened before evaluate() solves with them. mHolding is set
// here too, as the state may have changed since update().
bool FirstPersonHands::hold() {
    if (!wantsGun() || !mRig.alive()) return false;
    mHolding = true;
    aimTargets(drawnGun()->transform());
    stretchLeftArm(player.get()->Fps);
    if (sl::Rig* rig = mRig.get()) rig->weight = 1.0f;
    for (auto* ik : {mRightIK.get(), mLeftIK.get()})
        if (ik && ik->isActiveAndEnabled()) ik->evaluate();
    return true;
}

void FirstPersonHands::stretchLeftArm(bool reach) {
    sl::SceneObject* elbow = mLeftElbow.get();
    sl::SceneObject* wrist = mLeftWrist.get();
    const sl::SceneObject* shoulder = mLeftShoulder.get();
    const sl::SceneObject* target = mLeftTarget.get();
    if (!elbow || !wrist || !shoulder || !target) return;
    float k = 1.0f;
    if (reach && mLeftReach > 0.0f) {
        // A hair past the hold, so that the solved arm is not quite straight.
        const float need = glm::length(target->transform().position() - shoulder->transform().position()) * 1.01f;
        // With a reach of 0.6 m, a hold 0.7 m away needs 0.707 m and gives k = 1.18; one 1 m away
        // would need 1.68 and is capped at 1.5. A nearer hold gives 1, so the arm never shrinks.
        k = std::clamp(need / mLeftReach, 1.0f, kMaxLeftStretch);
    }
    if (k == mLeftStretch) return;
    mLeftStretch = k;
    // Scales the stored rest offsets, not the current ones, so repeated calls don't build up.
    // Moving elbow and wrist by the same factor lengthens both bones in proportion.
    elbow->transform().setLocalPosition(mLeftElbowRest * k);
    wrist->transform().setLocalPosition(mLeftWristRest * k);
}

void FirstPersonHands::fit(sl::Transform& carrier, const sl::Transform& gun, float maxPull) {
    const sl::SceneObject* leftShoulder = mLeftShoulder.get();
    const sl::SceneObject* rightShoulder = mRightShoulder.get();
    if (!leftShoulder || !rightShoulder || !wantsGun()) return;
    GunGrip::Arms arms;
    arms.leftShoulder = leftShoulder->transform().position();
    arms.rightShoulder = rightShoulder->transform().position();
    arms.leftPalm = mLeftPalm;
    arms.rightPalm = mRightPalm;
    // These are the unstretched lengths, so the gun is fitted to the arm's natural reach even
    // while the left arm is lengthened.
    arms.leftReach = mLeftReach;
    arms.rightReach = mRightReach;
    GunGrip::pullIntoReach(carrier, gun, gripOf(gun), arms, maxPull);
}

float FirstPersonHands::chestDrop() const {
    const sl::SceneObject* chest = mChest.get();
    const Myplayer* p = player.get();
    if (!chest || !p) return 0.0f;
    const float now = p->transform().inverseTransformPoint(chest->transform().position()).y;
    // Measured in the player's axes, so walking up a slope or jumping doesn't count. A rest height
    // of 1.3 and a current 0.95 give 0.35; a chest above its rest height gives 0.
    return std::max(0.0f, mChestRest - now);
}

} // namespace game
