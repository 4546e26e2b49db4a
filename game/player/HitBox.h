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

    void describe(sl::Describer& d) override { d.field("health", health); }
    void OnRaycastHit(const RaycastWeapon& weapon, glm::vec3 direction);
};

} // namespace game
