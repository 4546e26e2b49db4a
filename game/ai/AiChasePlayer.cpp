/*
 * Keeps the navigation destination near the player: at once when there is no path, otherwise at
 * timed checks.
 */
#include "game/ai/AiChasePlayer.h"

#include "game/ai/AiAgent.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Scene.h"

namespace game {

void AiChasePlayer::Enter(AiAgent&) {}
void AiChasePlayer::Exit(AiAgent&) {}

void AiChasePlayer::Update(AiAgent& agent) {
    if (!agent.enabled()) return;
    timer -= agent.scene().time().deltaTime();
    sl::NavMeshAgent* nav = agent.navMeshAgent.get();
    if (!nav) return;
    if (!nav->hasPath()) agent.setDestination(agent.playerPosition());
    if (timer < 0) {
        glm::vec3 d = agent.playerPosition() - nav->destination();
        d.y = 0;
        const float maxDistance = agent.cfg().maxDistance;
        // Compares squares, so no root is needed: with maxDistance 1, an offset of 0.6 by 0.6 m
        // gives 0.72 and keeps the destination. A partial path is kept however far the player has
        // moved.
        if (glm::dot(d, d) > maxDistance * maxDistance && nav->pathStatus() != sl::NavMeshPathStatus::Partial)
            agent.setDestination(agent.playerPosition());
        timer = agent.cfg().maxTime;
    }
}

} // namespace game
