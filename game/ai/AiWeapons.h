#pragma once

#include "engine/scene/Behaviour.h"

namespace sl {
class Animator;
}

namespace game {

class RaycastWeapon;
class WeaponIK;

// The enemy's hold on its gun: draws it, feeds it a jittered aim point every frame, pulls and
// releases the trigger, and drops it at death.
class AiWeapons : public sl::Behaviour {
    SL_COMPONENT(AiWeapons)
public:
    sl::Handle<RaycastWeapon> currentWeapon;
    sl::Handle<sl::Animator> animator;
    sl::Handle<WeaponIK> weaponIK;
    sl::Handle<sl::SceneObject> currentTarget;
    float inaccuracy = 0; // metres of random spread around the aimed point

    void describe(sl::Describer& d) override;

    void SetTarget(sl::SceneObject* target);
    void SetFiring(bool enabled);
    void Equip(RaycastWeapon* weapon);
    bool HasWeapon() const { return currentWeapon.alive(); }
    void ActivateWeapon();
    sl::Routine EquipWeapon();
    void DropWeapon();
    void OnAnimationEvent(const std::string& /*eventName*/) {}

protected:
    void start() override;
    void update() override;
};

} // namespace game
