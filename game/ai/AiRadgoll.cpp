#include "game/ai/AiRadgoll.h"

#include "engine/anim/Animator.h"
#include "engine/physics/RigidBody.h"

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
    rigidbodies.assign(bodies.begin(), bodies.end());
    animator = object().getComponent<sl::Animator>();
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
