#pragma once

#include "game/weapons/Bullet.h"

#include "engine/scene/Behaviour.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace sl {
class AudioSource;
class ParticleSystem;
struct RaycastHit;
} // namespace sl

namespace game {

// What a gun's bullets sound like where they land, the marks they leave there, and the crack
// of one passing close to the player's head. The gun (`RaycastWeapon.feedback`) reports every
// segment its bullets fly and every hit; without this behaviour a gun's bullets land silently.
class BulletFeedback : public sl::Behaviour {
    SL_COMPONENT(BulletFeedback)
public:
    // Surfaces, in the order of `clips` and `Marks`.
    enum Surface { Flesh = 0, Metal, Wood, Stone, Water, Glass, Ground, SurfaceCount };

    sl::Handle<sl::AudioSource> audioSource; // plays every sound, at the point it comes from
    float volume = 1.0f;                      // 0..1
    std::vector<std::string> clips;           // impact sound per surface ("" is silent)
    // Emitters of the marks left on each surface; one particle is emitted at the hit point,
    // just off the surface. An emitter with a long lifetime and no speed makes a mark that stays.
    std::vector<sl::Handle<sl::ParticleSystem>> Marks;
    std::string nearMissClip;                 // a bullet passing close ("" is silent)
    float nearMissRadius = 0;                 // metres from the listener's head; 0 turns it off
    // The head the near miss is measured from; when empty, the child "Head" of the object
    // tagged "Player" (or that object itself), looked up when first needed.
    sl::Handle<sl::SceneObject> listener;

    void describe(sl::Describer& d) override;
    bool checkData(std::string& field, std::string& why) const override;

    // The surface of the object a bullet hit: an ImpactSurface on it or above it, flesh for a
    // body part (a HitBox), else its tag ("Water", "Tree" wood, "Ground", "Enemy"/"Player"
    // flesh, "Car" on it or above it metal), else stone.
    static int surfaceOf(const sl::SceneObject& hit);
    // The surface named `name`, or -1.
    static int surfaceIndex(const std::string& name);

    // A bullet hit: the surface's sound and mark at the hit point. Returns the surface.
    int Impact(const sl::RaycastHit& hit);
    // A bullet covered start..end this frame: cracks once per bullet when the piece passes
    // within nearMissRadius of the listener's head, from the nearest point of its path.
    void Passing(glm::vec3 start, glm::vec3 end, Bullet& bullet);

private:
    sl::SceneObject* head();
};

} // namespace game
