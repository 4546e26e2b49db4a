#include "game/player/PlayerHealth.h"

#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "engine/input/Input.h"
#include "game/player/DamageIndicator.h"
#include "game/player/HealthBar.h"
#include "game/player/Myplayer.h"
#include "game/player/Radgoll.h"
#include "game/weapons/ActiveWeapon.h"

#include <algorithm>

namespace game {

void PlayerHealth::describe(sl::Describer& d) {
    describeHealth(d);
    d.field("radgol", radgol);
    d.field("weapon", weapon);
    d.field("bar", bar);
    d.field("damageView", damageView);
}

void PlayerHealth::OnStart() {
    radgol = object().getComponent<Radgoll>();
    weapon = object().getComponent<ActiveWeapon>();
    // The HUD's low-health state follows this health.
    if (DamageIndicator* v = damageView.get()) v->health = this;
}

void PlayerHealth::OnDamage(glm::vec3 direction, float damage) {
    if (HealthBar* b = bar.get()) b->TakeDamage(damage);
    if (DamageIndicator* v = damageView.get()) v->OnHit(direction, damage);
    // A gamepad in the player's hands feels the hit, harder for heavier ones.
    sl::Input::rumble(std::clamp(damage / 40.0f, 0.25f, 1.0f), 0.2f);
}

void PlayerHealth::OnDeath(glm::vec3) {
    // Runs again on every hit at or below zero; each step tolerates that.
    if (Myplayer::Instance) Myplayer::Instance->Death();
    // The game-over panel's buttons need the mouse pointer back on a desktop.
    scene().runtime().application().setCursorWanted(true);
    if (Radgoll* r = radgol.get()) r->ActivateRadgoll();
    if (ActiveWeapon* w = weapon.get()) w->DropWeapon();
}

} // namespace game
