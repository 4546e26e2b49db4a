#include "game/ai/AiRadgoll.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Log.h"

namespace game {

void AiRadgoll::describe(sl::Describer& d) {
    d.field("rigidbodies", rigidbodies);
    d.field("animator", animator);
    d.op("ActivateRadgoll", [this] { ActivateRadgoll(); });
    d.op("DeactivateRadgoll", [this] { DeactivateRadgoll(); });
}

void AiRadgoll::start() {
    std::vector<sl::RigidBody*> bodies;
    object().getComponentsInChildren(bodies);
    animator = object().getComponent<sl::Animator>();
    sl::Transform* hips = animator ? animator->getBoneTransform(sl::HumanBone::Hips) : nullptr;
    rigidbodies.clear();
    for (sl::RigidBody* b : bodies) {
        // Below the hips every bone hangs on a joint; a loose one would fall off the body.
        if (hips && &b->transform() != hips && b->transform().isChildOf(*hips) && !b->object().getComponent<sl::Joint>()) {
            sl::Log::write("AiRadgoll " + object().path() + ": bone " + b->object().path() +
                           " has no joint; it stays out of the ragdoll");
            continue;
        }
        rigidbodies.emplace_back(b);
    }
    DeactivateRadgoll();
}

void AiRadgoll::DeactivateRadgoll() {
    for (auto& b : rigidbodies)
        if (sl::RigidBody* body = b.get()) body->isKinematic = true;
    if (sl::Animator* a = animator.get()) a->setEnabled(true);
}

void AiRadgoll::ActivateRadgoll() {
    for (auto& b : rigidbodies)
        if (sl::RigidBody* body = b.get()) body->isKinematic = false;
    if (sl::Animator* a = animator.get()) a->setEnabled(false);
}

void AiRadgoll::ApplyForce(glm::vec3 force) {
    sl::Animator* a = animator.get();
    if (!a) return;
    if (sl::Transform* hips = a->getBoneTransform(sl::HumanBone::Hips))
        if (sl::RigidBody* body = hips->object().getComponent<sl::RigidBody>())
            body->addForce(force, sl::ForceMode::VelocityChange);
}

} // namespace game
