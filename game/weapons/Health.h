#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/vec3.hpp>

#include <string>

namespace sl {
class Animator;
class AudioSource;
} // namespace sl

namespace game {

// Health shared by the player and the enemies. On its first frame every rigid body of the
// character becomes a hit box that forwards bullet hits here.
class Health : public sl::Behaviour {
    SL_COMPONENT(Health)
public:
    float maxHealth = 100;
    float currentHealth = 0;
    bool Ai = false;
    // Damage a bullet on the head does, as a multiple of the gun's damage (1: like any part).
    float headDamageScale = 1.0f;
    // Heard when a hit leaves the character alive, and once when it dies ("" is silent), from
    // `audioSource` (when empty, the one on this object found on the first frame).
    sl::Handle<sl::AudioSource> audioSource;
    std::string hurtSound;
    std::string deathSound;
    // A hit that leaves the character alive sets `hitTrigger` on `hitAnimator` (a flinch on a
    // layer of its own); "" or no animator: nothing.
    sl::Handle<sl::Animator> hitAnimator;
    std::string hitTrigger;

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
