/*
 * Keeps an enemy walking to its roam position while Update looks for a reason to attack: the alarm
 * flag, a shot nearby, or the view cone.
 */
#include "game/ai/AiPetrolState.h"

#include "game/ai/AiAgent.h"
#include "game/ai/FieldOfView.h"
#include "game/weapons/MyButton.h"

#include "engine/nav/NavMeshAgent.h"

namespace game {

void AiPetrolState::Enter(AiAgent& agent) {
    if (sl::SceneObject* r = agent.roamPosition.get()) agent.setDestination(r->transform().position());
    agent.setSpeed(1.5f);
}

void AiPetrolState::Update(AiAgent& agent) {
    if (agent.Attacked) agent.ChangeState(AttackPlayer);
    if (sl::NavMeshAgent* nav = agent.navMeshAgent.get()) {
        // Having a path clears the flag; once the path is gone, a clear flag lets
        // changeDestination run.
        if (nav->hasPath()) agent.already = false;
        else if (!agent.already) agent.changeDestination();
    }
    // Ordered again every frame, so a newly chosen roam position takes effect at once.
    if (sl::SceneObject* r = agent.roamPosition.get()) agent.setDestination(r->transform().position());
    NoiseCheck(agent);
    if (player) return;
    player = FindPlayer(agent);
    if (player) agent.ChangeState(AttackPlayer);
}

void AiPetrolState::Exit(AiAgent&) {}

void AiPetrolState::NoiseCheck(AiAgent& agent) {
    MyButton* b = agent.fire_but.get();
    if (agent.player && agent.distanceToPlayer() < 10 && b && b->buttonPressed) agent.ChangeState(AttackPlayer);
}

sl::SceneObject* AiPetrolState::FindPlayer(AiAgent& agent) {
    FieldOfView* f = agent.sense.get();
    // The cone's result serves only as yes or no; the object returned is the agent's player.
    return f && f->player ? agent.player.get() : nullptr;
}

} // namespace game
