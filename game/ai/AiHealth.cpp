/*
 * Ties damage to the enemy's behaviour: a hit only raises a flag on the agent, while death stops
 * navigation and switches the state machine.
 */
#include "game/ai/AiHealth.h"

#include "game/ai/AiAgent.h"
#include "game/ai/AiDeathState.h"

#include "engine/nav/NavMeshAgent.h"

namespace game {

void AiHealth::describe(sl::Describer& d) {
    describeHealth(d);
    d.field("agent", agent);
}

void AiHealth::OnStart() { agent = object().getComponent<AiAgent>(); }

void AiHealth::OnDamage(glm::vec3 /*direction*/, float /*damage*/) {
    if (AiAgent* a = agent.get()) a->Attacked = true;
}

void AiHealth::OnDeath(glm::vec3 direction) {
    AiAgent* a = agent.get();
    if (!a || !a->stateMachine) return;
    // ChangeState runs the death state's Enter before it returns, so the direction has to be
    // stored first.
    if (auto* death = dynamic_cast<AiDeathState*>(a->stateMachine->GetState(Death))) death->direction = direction;
    if (sl::NavMeshAgent* nav = a->navMeshAgent.get()) nav->setEnabled(false);
    a->stateMachine->ChangeState(Death);
}

} // namespace game
