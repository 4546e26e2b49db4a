#pragma once

#include <glm/glm.hpp>

namespace sl {

class Collider;
class RigidBody;
class Transform;

// One ray or line-cast hit. The pointers stay valid for the rest of the caller's frame
// (destruction is deferred to the end of the frame); do not keep them across frames.
struct RaycastHit {
    glm::vec3 point{0.0f};   // world position of the hit, metres
    glm::vec3 normal{0.0f};  // unit surface normal at the hit, world space
    float distance = 0;      // metres from the ray's origin
    Collider* collider = nullptr;
    RigidBody* rigidbody = nullptr; // the body the collider belongs to, null for static geometry
    // The rigid body's transform when the collider belongs to one, else the collider's own.
    Transform* transform = nullptr;
};

} // namespace sl
