#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/vec3.hpp>

namespace game {

class Health;
class RaycastWeapon;

// One body part of a character: forwards the bullets that hit it to the character's health.
class HitBox : public sl::Behaviour {
    SL_COMPONENT(HitBox)
public:
    sl::Handle<Health> health;
    // Multiplies the gun's damage for a bullet on this part (the head's comes from its Health).
    float damageScale = 1.0f;

    void describe(sl::Describer& d) override {
        d.field("health", health);
        d.field("damageScale", damageScale, {0, 100});
    }
    void OnRaycastHit(const RaycastWeapon& weapon, glm::vec3 direction);
};

} // namespace game
