#pragma once

#include "game/weapons/WeaponTaker.h"

#include "engine/scene/Behaviour.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace sl {
class Animator;
}

namespace game {

class AiAgent;
class RaycastWeapon;
class WeaponIK;

// The enemy's hold on its gun: draws it, feeds it a jittered aim point every frame, pulls and
// releases the trigger, and drops it at death.
class AiWeapons : public WeaponTaker {
    SL_COMPONENT(AiWeapons)
public:
    sl::Handle<RaycastWeapon> currentWeapon;
    sl::Handle<sl::Animator> animator;
    sl::Handle<WeaponIK> weaponIK;
    sl::Handle<sl::SceneObject> currentTarget;
    float inaccuracy = 0; // metres of random spread around the aimed point

    // What makes a fight fair. At their defaults (no offset, 0, 0, 1, 0, 0, 0) the jitter is `inaccuracy`
    // alone and the trigger follows SetFiring at once, as it always has.
    glm::vec3 aimOffset{0.0f}; // added to the aimed spot (metres, world axes) for the shots, not the arms
    float spreadPerMetre = 0; // metres of extra jitter per metre from the muzzle to the target
    float moveSpread = 0;     // extra jitter, as a share of the whole, per m/s the target moves
    float coverSpread = 1;    // times the jitter while the target crouches or its legs are in cover
    float reactionTime = 0;   // seconds between the trigger asked for and the first shot
    int burstShots = 0;       // shots in a burst; 0 fires without pause
    float burstPause = 0;     // seconds between bursts (varied by up to a quarter either way)
    int shotsFired = 0;       // shots this enemy has fired (for the runner and the fairness table)

    void describe(sl::Describer& d) override;

    void SetTarget(sl::SceneObject* target);
    void SetFiring(bool enabled);
    void Equip(RaycastWeapon* weapon);
    bool HasWeapon() const { return currentWeapon.alive(); }
    // A pickup's gun becomes the current one; the copy stays where the pickup made it, and is not
    // put into the enemy's hands.
    void takeGun(RaycastWeapon& gun) override;
    void ActivateWeapon();
    sl::Routine EquipWeapon();
    void DropWeapon();
    void OnAnimationEvent(const std::string& /*eventName*/) {}
    // The world point last handed to the gun (its jitter included), for the runner's watches.
    glm::vec3 aimPoint() const { return mAimPoint; }
    bool hasAimed() const { return mAimed; }

    // The radius of the jitter around the aimed point for a target this far from the muzzle
    // (metres), moving this fast (metres per second) and in cover or not, at the difficulty read
    // at the start.
    float spreadRadius(float distance, float targetSpeed, bool covered) const;
    // Reads the stored difficulty again (the settings call it when the player changes it).
    void applyDifficulty();

protected:
    void start() override;
    void update() override;

private:
    bool targetCovered(glm::vec3 muzzle, glm::vec3 target) const;
    void holdTrigger(RaycastWeapon& w) const;

    float mSpreadScale = 1, mReactionScale = 1, mDamageScale = 1;
    // Found at start for the cover test of every aimed frame.
    sl::Handle<AiAgent> mAgent;
    std::uint32_t mNotCover = 0; // the player's own layers: his body is no cover
    bool mTriggerWanted = false;
    float mReactionLeft = 0;
    float mPauseLeft = 0;
    int mBurstCount = 0;
    // The gun whose damage carries the difficulty's scale, and its own damage before it.
    sl::Handle<RaycastWeapon> mScaledGun;
    float mGunDamage = 0;
    sl::Handle<sl::SceneObject> mTrackedTarget;
    glm::vec3 mLastTargetPos{0.0f};
    float mTargetSpeed = 0;
    glm::vec3 mAimPoint{0.0f};
    bool mAimed = false;
};

} // namespace game
