#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/vec3.hpp>

namespace sl {
class Camera;
class RigidBody;
} // namespace sl

namespace game {

// A self-contained top-down mover: faces the ground point under the mouse pointer and moves
// with the keyboard axes through its rigid body, diagonals no faster than straight lines.
class Controller : public sl::Behaviour {
    SL_COMPONENT(Controller)
public:
    float moveSpeed = 6; // units per second
    sl::Handle<sl::RigidBody> rigidbody;
    sl::Handle<sl::Camera> viewCamera;
    glm::vec3 velocity{0.0f};

    void describe(sl::Describer& d) override;

protected:
    void start() override;
    void update() override;
    void physicsStep() override;
};

} // namespace game
