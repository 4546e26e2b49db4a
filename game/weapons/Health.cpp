/*
 * Keeps a character's hit points and turns damage into sounds, an animation trigger and calls to
 * the OnDamage and OnDeath hooks. start fills the health and gives each object with a rigid body
 * in the hierarchy a HitBox that points back here. TakeDamage subtracts first, then plays the
 * reaction, and calls the hooks last, so they see the reduced health.
 */
#include "game/weapons/Health.h"

#include "game/weapons/HitBox.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Log.h"

#include <algorithm>
#include <cmath>

namespace game {

void Health::describeHealth(sl::Describer& d) {
    d.field("maxHealth", maxHealth, {1, 1e9});
    d.field("currentHealth", currentHealth, {-1e12, 1e9});
    d.field("Ai", Ai);
    d.field("headDamageScale", headDamageScale, {0, 100});
    d.field("audioSource", audioSource);
    d.field("hurtSound", hurtSound);
    d.field("deathSound", deathSound);
    d.field("hitAnimator", hitAnimator);
    d.field("hitTrigger", hitTrigger);
    d.op("TakeDamage", [this](float amount) { TakeDamage(amount, glm::vec3(0, 0, 1)); });
    d.op("Heal", [this](float amount) { Heal(amount); });
}

void Health::describe(sl::Describer& d) { describeHealth(d); }

void Health::start() {
    currentHealth = maxHealth;
    std::vector<sl::RigidBody*> bodies;
    object().getComponentsInChildren(bodies);
    if (!audioSource) audioSource = object().getComponent<sl::AudioSource>();
    const int layer = sl::Layers::nameToLayer(Ai ? "Hitbox" : "AiHitbox");
    for (sl::RigidBody* body : bodies) {
        sl::SceneObject& part = body->object();
        HitBox& box = part.addComponent<HitBox>();
        box.health = this;
        if (part.name == "Head" && std::isfinite(headDamageScale) && headDamageScale >= 0) box.damageScale = headDamageScale;
        // The object that carries this component keeps its layer, and a negative layer number
        // leaves the parts on theirs.
        if (&part != &object() && layer >= 0) part.setLayer(layer);
    }
    OnStart();
}

void Health::TakeDamage(float amount, glm::vec3 Direction) {
    // A NaN would stick in currentHealth and make its comparisons with 0 false, so OnDeath would
    // not run.
    if (!std::isfinite(amount)) {
        sl::Log::write("Health: ignored a damage amount that is not a number on " + object().path());
        return;
    }
    // Read before the subtraction, so the death sound goes with the hit that crosses zero: from
    // 10, a hit of 15 leaves -5 and picks deathSound.
    const bool wasAlive = currentHealth > 0;
    currentHealth -= amount;
    // One cry per hit on the living, one at the death; a dead body hit again stays quiet.
    if (wasAlive)
        if (sl::AudioSource* a = audioSource.get()) {
            const std::string& clip = currentHealth > 0 ? hurtSound : deathSound;
            if (!clip.empty()) a->playOneShot(clip);
        }
    if (wasAlive && currentHealth > 0 && !hitTrigger.empty())
        if (sl::Animator* anim = hitAnimator.get(); anim && anim->hasParameter(hitTrigger)) anim->setTrigger(hitTrigger);
    OnDamage(Direction, amount);
    // Hits on a body already at zero or less come here too, so OnDeath can run more than once.
    if (currentHealth <= 0) OnDeath(Direction);
}

void Health::Heal(float amount) { currentHealth = std::min(currentHealth + amount, 100.0f); }

} // namespace game
