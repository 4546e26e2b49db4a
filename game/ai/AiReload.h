#pragma once

#include "engine/scene/Behaviour.h"

#include <array>
#include <string>

namespace sl {
class Animator;
}

namespace game {

class RaycastWeapon;
class WeaponIK;

// Reloads the enemy's gun when it is empty: the reload animation runs, and its events move the
// magazine to the left hand, drop a spent copy, and refill the gun. Enemy ammunition is unlimited.
class AiReload : public sl::Behaviour {
    SL_COMPONENT(AiReload)
public:
    sl::Handle<sl::Animator> rigControlleer;
    sl::Handle<RaycastWeapon> weapon;
    sl::Handle<sl::SceneObject> leftHand;
    sl::Handle<WeaponIK> weaponIK;
    int relod = 0; // 1 while a reload runs
    sl::Handle<sl::SceneObject> magazineHand;

    void describe(sl::Describer& d) override;

    // "detach_magazine", "drop_magazine", "refill_magazine", "attach_magazine"; others are ignored.
    void OnAnimationEvent(const std::string& eventName);
    void DetachMagazine();
    void DropMagazine();
    void RefillMagazine();
    void AtttachMagazine();

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    // Every soldier reloads every few seconds through a whole battle, so the magazine copies are
    // made once and reused: the one for the hand (a copy of the gun magazine `mHandSource`) and
    // the spent ones that lie on the ground until `goneAt` (scaled seconds).
    sl::Handle<sl::SceneObject> mHandCopy, mHandSource;
    struct Spent {
        sl::Handle<sl::SceneObject> object;
        float goneAt = 0;
    };
    std::array<Spent, 3> mSpent;
};

} // namespace game
