/*
 * Links the shared health logic to the player: damage goes on to the HUD bar, and death runs the
 * camera and menu, the ragdoll and the weapon drop in turn.
 */
#include "game/player/PlayerHealth.h"

#include "game/player/HealthBar.h"
#include "game/player/Myplayer.h"
#include "game/player/Radgoll.h"
#include "game/weapons/ActiveWeapon.h"

namespace game {

void PlayerHealth::describe(sl::Describer& d) {
    describeHealth(d);
    d.field("radgol", radgol);
    d.field("weapon", weapon);
    d.field("bar", bar);
}

void PlayerHealth::OnStart() {
    // Both lookups replace values set earlier, so these components belong on this same object.
    radgol = object().getComponent<Radgoll>();
    weapon = object().getComponent<ActiveWeapon>();
}

void PlayerHealth::OnDamage(glm::vec3, float damage) {
    if (HealthBar* b = bar.get()) b->TakeDamage(damage);
}

void PlayerHealth::OnDeath(glm::vec3) {
    // Runs again on every hit at or below zero; each step tolerates that.
    if (Myplayer::Instance) Myplayer::Instance->Death();
    if (Radgoll* r = radgol.get()) r->ActivateRadgoll();
    if (ActiveWeapon* w = weapon.get()) w->DropWeapon();
}

} // namespace game
