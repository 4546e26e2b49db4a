#pragma once

#include "engine/scene/Behaviour.h"

#include <string>

namespace sl {
class Animator;
}

namespace game {

class ActiveWeapon;
class AmmoWidget;
class WeaponAnimationEvents;

// The player's four ammunition reserves and the reload: started when the magazine runs dry, by
// R or by the HUD button, and carried out by the rig animation's events (the magazine leaves the
// gun, drops to the ground, a fresh one appears in the left hand and goes in; only then do
// cartridges move from the reserve). A scope open at the start is closed and opened again.
class ReloadWeapon : public sl::Behaviour {
    SL_COMPONENT(ReloadWeapon)
public:
    sl::Handle<sl::Animator> rigControlleer;
    sl::Handle<WeaponAnimationEvents> animationEvents;
    sl::Handle<ActiveWeapon> activeWeapon;
    sl::Handle<sl::SceneObject> leftHand;
    int Ammo5mm = 0, Ammo7mm = 0, Ammo9mm = 0, AmmoSnip = 0;
    int totalammo = 0;
    sl::Handle<AmmoWidget> ammoWidget;
    bool scopeon = false;
    int relod = 0;
    sl::Handle<sl::SceneObject> magazineHand;

    void describe(sl::Describer& d) override;

    // The reserve for ammunition kind 0..3 (7 mm, 5 mm, 9 mm, sniper), or null for another kind.
    int* reserveFor(int ammotype);
    const int* reserveFor(int ammotype) const;

    void OnAnimationEvent(const std::string& eventName);
    void ReloadWep();
    void ReloadScope() { scopeon = !scopeon; }
    void DetachMagazine();
    void DropMagazine();
    void RefillMagazine();
    void AtttachMagazine();

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    void refreshCounters(const class RaycastWeapon& w, bool withReserve);
    int mListener = 0;
};

} // namespace game
