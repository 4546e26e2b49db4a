#pragma once

#include "game/weapons/Health.h"

namespace game {

class Radgoll;
class ActiveWeapon;
class DamageIndicator;
class HealthBar;

// The player's health: damage moves the HUD bar, death starts the death sequence.
class PlayerHealth : public Health {
    SL_COMPONENT(PlayerHealth)
public:
    sl::Handle<Radgoll> radgol;
    sl::Handle<ActiveWeapon> weapon;
    sl::Handle<HealthBar> bar;
    sl::Handle<DamageIndicator> damageView; // may be empty: the HUD's pointer to where hits come from

    void describe(sl::Describer& d) override;
    void OnStart() override;
    void OnDamage(glm::vec3 direction, float damage) override;
    void OnDeath(glm::vec3 direction) override;
};

} // namespace game
