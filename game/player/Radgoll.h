#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/vec3.hpp>

#include <vector>

namespace sl {
class Animator;
class OrbitCamera;
class RigidBody;
} // namespace sl

namespace game {

// The player's ragdoll switch: kinematic bodies following the animation while alive; on death
// the player's behaviours stop, the camera watches the body and the body falls freely.
class Radgoll : public sl::Behaviour {
    SL_COMPONENT(Radgoll)
public:
    std::vector<sl::Handle<sl::RigidBody>> rigidbodies;
    sl::Handle<sl::OrbitCamera> maincam;
    sl::Handle<sl::SceneObject> Player;
    sl::Handle<sl::SceneObject> rad;
    sl::Handle<sl::Animator> animator;

    void describe(sl::Describer& d) override;
    void DeactivateRadgoll();
    void ActivateRadgoll();
    void ApplyForce(glm::vec3 force);

protected:
    void start() override;
};

} // namespace game
