/*
 * Aims and fires the gun an enemy holds. States choose the target and ask for fire; update then
 * picks a scattered aim point each frame, holds the trigger back during reaction and burst pauses,
 * and hands the point to the gun. Shots are counted from the drop in ammunition across that call.
 * The gun's unscaled damage is remembered while the gun is in use, so that it can be put back when
 * the gun is swapped or dropped.
 */
#include "game/ai/AiWeapons.h"

#include "game/ai/AiAgent.h"
#include "game/ai/Difficulty.h"
#include "game/ai/WeaponIK.h"
#include "game/player/Myplayer.h"
#include "game/weapons/MeshSockets.h"
#include "game/weapons/RaycastWeapon.h"

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// Sets an integer field of a component by its described name; false when it has none.
class IntFieldSetter : public sl::Describer {
public:
    IntFieldSetter(const char* name, int value) : mName(name), mValue(value) {}
    void fieldRef(const char* name, sl::FieldRef ref, const sl::FieldRange&) override {
        if (std::string_view(name) != mName) return;
        // A field of the right name but another type is left alone.
        if (int* const* p = std::get_if<int*>(&ref)) {
            **p = mValue;
            done = true;
        }
    }
    bool done = false;

private:
    // A view, not a copy: the name passed in must outlive the setter.
    std::string_view mName;
    int mValue;
};
} // namespace

void AiWeapons::describe(sl::Describer& d) {
    d.field("currentWeapon", currentWeapon);
    d.field("animator", animator);
    d.field("weaponIK", weaponIK);
    d.field("currentTarget", currentTarget);
    d.field("inaccuracy", inaccuracy, {0, 100, "m"});
    d.field("aimOffset", aimOffset, {-10, 10, "m"});
    d.field("spreadPerMetre", spreadPerMetre, {0, 10, "m/m"});
    d.field("moveSpread", moveSpread, {0, 10, "1/(m/s)"});
    d.field("coverSpread", coverSpread, {0, 100});
    d.field("reactionTime", reactionTime, {0, 10, "s"});
    d.field("burstShots", burstShots, {0, 1000});
    d.field("burstPause", burstPause, {0, 60, "s"});
    d.field("shotsFired", shotsFired, sl::FieldRange::atLeast(0));
    d.op("ActivateWeapon", [this] { ActivateWeapon(); });
    d.op("DropWeapon", [this] { DropWeapon(); });
    d.op("SetFiring", [this](bool on) { SetFiring(on); });
    d.op("OnAnimationEvent", [this](const std::string& e) { OnAnimationEvent(e); });
}

void AiWeapons::applyDifficulty() {
    const Difficulty::Scale s = Difficulty::scaleOf(Difficulty::stored(scene().prefs()));
    mSpreadScale = s.spread;
    mReactionScale = s.reaction;
    mDamageScale = s.damage;
    // Computed from the unscaled damage, so repeated calls do not add up: 10 at scale 0.5 is 5
    // however often this runs.
    if (RaycastWeapon* w = mScaledGun.get()) w->damage = mGunDamage * mDamageScale;
}

void AiWeapons::start() {
    applyDifficulty();
    animator = object().getComponent<sl::Animator>();
    weaponIK = object().getComponent<WeaponIK>();
    mAgent = object().getComponent<AiAgent>();
    // Collects the layers of enemy hitboxes and the player, which targetCovered removes from its
    // line test. A layer name that does not exist adds nothing.
    mNotCover = 0;
    for (const char* own : {"AiHitbox", "Player"})
        if (const int l = sl::Layers::nameToLayer(own); l >= 0) mNotCover |= sl::LayerMask::of(l).bits;
    // A gun that starts in the enemy's hands goes into the right hand's socket, so that the
    // aiming chain carries it.
    if (RaycastWeapon* w = currentWeapon.get())
        if (MeshSockets* sockets = object().getComponent<MeshSockets>()) sockets->Attach(w->transform(), MeshSockets::RightHand);
}

void AiWeapons::Equip(RaycastWeapon* weapon) { currentWeapon = weapon; }

void AiWeapons::takeGun(RaycastWeapon& gun) { currentWeapon = &gun; }

void AiWeapons::SetTarget(sl::SceneObject* target) {
    if (WeaponIK* ik = weaponIK.get()) ik->targetTransform = target;
    currentTarget = target;
}

// Without a gun the request is not remembered. With one, the reaction delay starts only when the
// request goes from off to on, so calling this with true every frame does not restart it. A
// reactionTime of 0.4 s at scale 1.5 gives 0.6 s.
void AiWeapons::SetFiring(bool enabled) {
    RaycastWeapon* w = currentWeapon.get();
    if (!w) return;
    // A soldier that has just got the player in its sights takes a moment before it fires.
    if (enabled && !mTriggerWanted) {
        mReactionLeft = reactionTime * mReactionScale;
        mBurstCount = 0;
    }
    mTriggerWanted = enabled;
    if (enabled)
        holdTrigger(*w);
    else
        w->StopFiring();
}

void AiWeapons::holdTrigger(RaycastWeapon& w) const {
    if (mReactionLeft > 0 || mPauseLeft > 0)
        w.StopFiring();
    else
        w.StartFiring();
}

// Example at scale 1: inaccuracy 0.2 and 0.01 per metre over 20 m give 0.4; a target at 5 m/s with
// moveSpread 0.1 makes it 0.6; cover with coverSpread 2 makes it 1.2. Negative distances and
// speeds count as 0.
float AiWeapons::spreadRadius(float distance, float targetSpeed, bool covered) const {
    const float r = (inaccuracy + spreadPerMetre * std::max(distance, 0.0f)) *
                    (1 + moveSpread * std::max(targetSpeed, 0.0f)) * (covered ? coverSpread : 1.0f) *
                    mSpreadScale;
    // An infinite or NaN radius would spoil the aim point, so the plain inaccuracy is used then.
    return std::isfinite(r) ? r : inaccuracy;
}

bool AiWeapons::targetCovered(glm::vec3 muzzle, glm::vec3 target) const {
    const AiAgent* agent = mAgent.get();
    // A crouching player counts as covered even with nothing in between.
    if (const Myplayer* p = agent ? agent->Myplayer.get() : nullptr; p && p->crouch) return true;
    // The legs behind something solid: a wall, a cart, sandbags (the player's own body parts
    // are not cover).
    const RaycastWeapon* w = currentWeapon.get();
    sl::LayerMask mask = w ? w->layerMask : sl::LayerMask::of(0);
    mask.bits &= ~mNotCover;
    return sl::Physics::linecast(scene(), muzzle, target, mask);
}

void AiWeapons::update() {
    RaycastWeapon* w = currentWeapon.get();
    if (!w) return;
    if (mScaledGun.get() != w) {
        // The difficulty scales what this soldier's gun does to the player, not the gun itself:
        // the damage goes back when the gun is dropped.
        if (RaycastWeapon* old = mScaledGun.get()) old->damage = mGunDamage;
        // mGunDamage held the old gun's value until here, so the old gun has to be restored before
        // this line.
        mGunDamage = w->damage;
        w->damage = mGunDamage * mDamageScale;
        mScaledGun = w;
    }
    sl::SceneObject* target = currentTarget.get();
    // Without a target the reaction and pause times stand still too, as they are counted down
    // further below.
    if (!target) return;
    const float dt = scene().time().deltaTime();
    const WeaponIK* ik = weaponIK.get();
    const glm::vec3 offset = ik ? ik->targetOffset : glm::vec3(0.0f);
    const glm::vec3 feet = target->transform().position();
    float radius = inaccuracy;
    // With neutral settings the radius is just inaccuracy, and the speed tracking and cover test
    // are skipped.
    if (spreadPerMetre != 0 || moveSpread != 0 || coverSpread != 1 || mSpreadScale != 1) {
        if (mTrackedTarget.get() != target) {
            mTrackedTarget = target;
            // A new target starts at speed 0; otherwise the distance between the two targets would
            // be read as one frame's movement.
            mTargetSpeed = 0;
        } else if (dt > 0) {
            const float v = glm::length(feet - mLastTargetPos) / dt;
            // Moves part of the way to the measured speed: at dt 0.02 the share is 0.16, so a jump
            // from 0 to 5 m/s shows as 0.8 after one frame. The cap at 1 stops overshoot in frames
            // longer than 0.125 s.
            if (std::isfinite(v)) mTargetSpeed += (v - mTargetSpeed) * std::min(1.0f, dt * 8.0f);
        }
        mLastTargetPos = feet;
        const glm::vec3 muzzle = w->muzzlePosition();
        // Tests a point at 40% of the aim offset: with an offset 1.5 m up, that is 0.6 m above the
        // feet.
        const bool covered = coverSpread != 1 && targetCovered(muzzle, feet + offset * 0.4f);
        radius = spreadRadius(glm::length(feet + offset - muzzle), mTargetSpeed, covered);
    }
    // A fresh random point every frame, so the aim wanders inside the sphere even when nobody
    // moves.
    const glm::vec3 aim = feet + offset + aimOffset + sl::Random::insideUnitSphere() * radius;
    // Reaction and bursts hold the trigger back while the state asks for fire.
    if (mReactionLeft > 0) mReactionLeft -= dt;
    if (mPauseLeft > 0) mPauseLeft -= dt;
    // Asked again each frame, because the delays run out here and not in SetFiring. With reaction
    // and bursts both off, SetFiring alone works the trigger.
    if (mTriggerWanted && (reactionTime > 0 || burstShots > 0)) holdTrigger(*w);
    const int before = w->ammoCount;
    mAimPoint = aim;
    mAimed = true;
    w->UpdateWeapon(dt, aim);
    // A refill during the call would make the difference negative; it is not counted as shots.
    if (const int fired = before - w->ammoCount; fired > 0) {
        shotsFired += fired;
        // With burstShots 4, the fourth shot resets the count and starts the pause: a burstPause
        // of 2 s becomes 1.5 to 2.5 s, so the rhythm varies.
        if (burstShots > 0 && (mBurstCount += fired) >= burstShots) {
            mBurstCount = 0;
            mPauseLeft = burstPause * sl::Random::range(0.75f, 1.25f);
            if (mPauseLeft > 0) w->StopFiring();
        }
    }
}

// Returns before the gun is ready: the routine sets the aim transform at least 0.5 s later.
void AiWeapons::ActivateWeapon() { startRoutine(EquipWeapon()); }

sl::Routine AiWeapons::EquipWeapon() {
    if (sl::Animator* a = animator.get()) a->setBool("Equip", true);
    co_await sl::WaitForSeconds{0.5f};
    // Wait for the draw on the weapon layer to finish; without that layer there is nothing to wait for.
    for (;;) {
        // Fetched again on every pass, since the animator may be gone after a wait.
        sl::Animator* a = animator.get();
        if (!a || a->layerCount() < 2 || a->getCurrentStateInfo(1).normalizedTime >= 1) break;
        co_await sl::NextFrame{};
    }
    // Read after the waits, so the gun held at that moment is the one aimed.
    if (RaycastWeapon* w = currentWeapon.get())
        if (WeaponIK* ik = weaponIK.get()) ik->aimTransform = w->raycastorigin;
}

void AiWeapons::DropWeapon() {
    RaycastWeapon* w = currentWeapon.get();
    if (!w) return;
    // Must come before the handle is cleared, or the gun would keep the scaled damage after
    // leaving this enemy.
    if (mScaledGun.get() == w) w->damage = mGunDamage;
    mScaledGun = nullptr;
    sl::SceneObject& gun = w->object();
    gun.transform().setParent(nullptr, true);
    if (auto* box = gun.getComponent<sl::BoxCollider>()) box->setEnabled(true);
    if (auto* sphere = gun.getComponent<sl::SphereCollider>()) sphere->setEnabled(true);
    // The item the player can take carries what was left in the magazine.
    for (const auto& c : gun.components())
        if (std::string_view(c->typeName()) == "ShowItem") {
            // The component is found by its type name and written through its description, so its
            // class need not be known here.
            IntFieldSetter qty("qty", w->ammoCount);
            c->describe(qty);
        }
    // Kept out of the loop above, which walks the component list that this may extend.
    if (!gun.getComponent<sl::RigidBody>()) gun.addComponent<sl::RigidBody>();
    currentWeapon = nullptr;
}

} // namespace game
