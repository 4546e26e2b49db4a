/*
 * Entering cuts fire, speed and aim once; Update and Exit do nothing.
 */
#include "game/ai/AiIdleState.h"

#include "game/ai/AiAgent.h"

namespace game {

void AiIdleState::Enter(AiAgent& agent) {
    agent.setFiring(false);
    agent.setSpeed(0);
    agent.setAim(0);
}

void AiIdleState::Update(AiAgent&) {}
void AiIdleState::Exit(AiAgent&) {}

} // namespace game
