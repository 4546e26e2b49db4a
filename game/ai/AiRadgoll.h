#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/vec3.hpp>

#include <vector>

namespace sl {
class Animator;
class RigidBody;
} // namespace sl

namespace game {

// The enemy's ragdoll switch: the body's rigid bodies follow the animation while the enemy is
// alive, and physics takes over at death or while a car has knocked it down.
class AiRadgoll : public sl::Behaviour {
    SL_COMPONENT(AiRadgoll)
public:
    std::vector<sl::Handle<sl::RigidBody>> rigidbodies;
    sl::Handle<sl::Animator> animator;

    void describe(sl::Describer& d) override;
    void DeactivateRadgoll();
    void ActivateRadgoll();
    // An instant velocity change of the hips (mass ignored), m/s.
    void ApplyForce(glm::vec3 force);

protected:
    void start() override;
};

} // namespace game
