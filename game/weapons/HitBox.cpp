/*
 * Turns a bullet hit on one body part into damage scaled by that part's factor.
 */
#include "game/weapons/HitBox.h"

#include "game/weapons/Health.h"
#include "game/weapons/RaycastWeapon.h"

namespace game {

void HitBox::OnRaycastHit(const RaycastWeapon& weapon, glm::vec3 direction) {
    if (Health* h = health.get()) h->TakeDamage(weapon.damage * damageScale, direction);
}

} // namespace game
