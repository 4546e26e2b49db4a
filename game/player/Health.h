#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/vec3.hpp>

namespace game {

// Health shared by the player and the enemies. On its first frame every rigid body of the
// character becomes a hit box that forwards bullet hits here.
class Health : public sl::Behaviour {
    SL_COMPONENT(Health)
public:
    float maxHealth = 100;
    float currentHealth = 0;
    bool Ai = false;

    void describe(sl::Describer& d) override;

    // Lowers the health, reports the damage, then reports death at or below zero. Death is not
    // latched: every further hit at or below zero reports it again.
    void TakeDamage(float amount, glm::vec3 Direction);
    // Raises the health, capped at a fixed 100.
    void Heal(float amount);

    virtual void OnStart() {}
    virtual void OnDeath(glm::vec3 /*direction*/) {}
    virtual void OnDamage(glm::vec3 /*direction*/, float /*damage*/) {}

protected:
    void describeHealth(sl::Describer& d);
    void start() override;
};

} // namespace game
