#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

#include <glm/vec3.hpp>

namespace game {

// One simulated projectile of a gun: where and how fast it left the muzzle, and how long it has
// flown. Its position follows from those and the gun's drop (RaycastWeapon::GetPosition).
struct Bullet {
    float time = 0;                    // seconds of flight
    glm::vec3 initialposition{0.0f};   // muzzle position at the shot
    glm::vec3 initialVelocity{0.0f};   // metres per second
    sl::Handle<sl::SceneObject> tracer; // the visible trail of a player's bullet; none for enemies
    bool nearMissPlayed = false;        // its crack past the player's head has been heard
};

} // namespace game
