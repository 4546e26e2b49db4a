/*
 * Switches a character between animation and physics by flipping the kinematic flag on a gathered
 * list of bodies and turning the animator the opposite way. The list and the animator handle come
 * from data or from collectBodies(), and the switch methods act only on what these hold. Handles
 * that give null are passed over.
 */
#include "game/core/RagdollSwitch.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Log.h"

namespace game {

void RagdollSwitch::describeSwitch(sl::Describer& d) {
    d.field("rigidbodies", rigidbodies);
    d.field("animator", animator);
}

void RagdollSwitch::setBodiesKinematic(sl::SceneObject& root, bool kinematic) {
    std::vector<sl::RigidBody*> bodies;
    root.getComponentsInChildren(bodies);
    for (sl::RigidBody* b : bodies) b->isKinematic = kinematic;
}

void RagdollSwitch::collectBodies(bool jointedOnly) {
    std::vector<sl::RigidBody*> bodies;
    object().getComponentsInChildren(bodies);
    animator = object().getComponent<sl::Animator>();
    // Without an animator or a hips bone this stays null, and the filter below then keeps every
    // body, even with jointedOnly set.
    sl::Transform* hips = jointedOnly && animator ? animator->getBoneTransform(sl::HumanBone::Hips) : nullptr;
    rigidbodies.clear();
    for (sl::RigidBody* b : bodies) {
        // The hips are exempt as the root that other bones hang from, and so are bodies outside
        // the hips' branch, such as one on the character's own object.
        if (hips && &b->transform() != hips && b->transform().isChildOf(*hips) && !b->object().getComponent<sl::Joint>()) {
            sl::Log::write(std::string(typeName()) + " " + object().path() + ": bone " + b->object().path() +
                           " has no joint; it stays out of the ragdoll");
            continue;
        }
        rigidbodies.emplace_back(b);
    }
}

void RagdollSwitch::DeactivateRadgoll() {
    for (auto& b : rigidbodies)
        if (sl::RigidBody* body = b.get()) body->isKinematic = true;
    if (sl::Animator* a = animator.get()) a->setEnabled(true);
}

void RagdollSwitch::ActivateRadgoll() {
    for (auto& b : rigidbodies)
        if (sl::RigidBody* body = b.get()) body->isKinematic = false;
    if (sl::Animator* a = animator.get()) a->setEnabled(false);
}

void RagdollSwitch::ApplyForce(glm::vec3 force) {
    // The hips are found through the animator, not through `rigidbodies`, so the push does nothing
    // while `animator` is unset.
    sl::Animator* a = animator.get();
    if (!a) return;
    if (sl::Transform* hips = a->getBoneTransform(sl::HumanBone::Hips))
        if (sl::RigidBody* body = hips->object().getComponent<sl::RigidBody>())
            body->addForce(force, sl::ForceMode::VelocityChange);
}

} // namespace game
