#pragma once

#include "engine/scene/Handle.h"

#include <glm/vec3.hpp>

namespace sl {

class SceneObject;
class Component;

struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f}; // points from the other body towards this one
    float separation = 0;
};

// What a contact begin/end hook receives, seen from the side being told.
struct Collision {
    static constexpr int kMaxContacts = 4;
    Handle<SceneObject> gameObject;  // the other side's object (its rigid body's object if it has one)
    Handle<Component> collider;      // the other side's collider
    Handle<Component> rigidbody;     // the other side's rigid body, absent for static geometry
    Handle<Component> thisCollider;  // our collider that touched
    glm::vec3 relativeVelocity{0.0f}; // m/s, other minus ours
    int contactCount = 0;
    ContactPoint contacts[kMaxContacts];
};

} // namespace sl
