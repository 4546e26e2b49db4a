#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/vec3.hpp>

#include <vector>

namespace sl {
class Animator;
class RigidBody;
} // namespace sl

namespace game {

// The one ragdoll switch of a character's body: while animated its bone bodies are kinematic
// and follow the animation; as a ragdoll they are simulated and the animator is off. The
// player's (Radgoll) and the enemies' (AiRadgoll) switches are this one; the get-up ragdoll and
// the test dummy switch their bodies through setBodiesKinematic.
class RagdollSwitch : public sl::Behaviour {
public:
    std::vector<sl::Handle<sl::RigidBody>> rigidbodies;
    sl::Handle<sl::Animator> animator;

    // Back to animation: every body kinematic, the animator on.
    virtual void DeactivateRadgoll();
    // Physics takes over: every body simulated, the animator off.
    virtual void ActivateRadgoll();
    // An instant velocity change of the hips (mass ignored), m/s.
    void ApplyForce(glm::vec3 force);

    // Every rigid body on `root` and below, as they are now, kinematic or simulated.
    static void setBodiesKinematic(sl::SceneObject& root, bool kinematic);

protected:
    void describeSwitch(sl::Describer& d);
    // `rigidbodies` = every body on this object and below (the root's own included), and
    // `animator` = this object's. With `jointedOnly` a bone below the hips that hangs on no
    // joint is left out, with a log line: it would fall off the body.
    void collectBodies(bool jointedOnly);
};

} // namespace game
