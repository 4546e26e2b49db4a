/*
 * Copies the navigation agent's speed into an animator parameter every frame, using components
 * found once at start.
 */
#include "game/ai/AiLocomotion.h"

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"

namespace game {

void AiLocomotion::describe(sl::Describer& d) {
    d.field("agent", agent);
    d.field("animator", animator);
}

void AiLocomotion::start() {
    agent = object().getComponent<sl::NavMeshAgent>();
    animator = object().getComponent<sl::Animator>();
}

void AiLocomotion::update() {
    sl::Animator* a = animator.get();
    if (!a) return;
    sl::NavMeshAgent* n = agent.get();
    // A missing navigation agent also gives 0, so the parameter is still written.
    a->setFloat(mSpeed, n && n->hasPath() ? glm::length(n->velocity()) : 0.0f);
}

} // namespace game
