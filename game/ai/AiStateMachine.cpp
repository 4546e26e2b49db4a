#include "game/ai/AiStateMachine.h"

#include "game/ai/AiAgent.h"

namespace game {

void AiStateMachine::RegisterState(std::unique_ptr<AiState> state) {
    if (!state) return;
    const int id = state->GetId();
    if (id < 0 || id >= kAiStateCount) return;
    states[id] = std::move(state);
}

AiState* AiStateMachine::GetState(AiStateId stateId) const {
    const int id = stateId;
    return id >= 0 && id < kAiStateCount ? states[id].get() : nullptr;
}

void AiStateMachine::Update() {
    if (AiState* s = GetState(currentState)) s->Update(*agent);
}

void AiStateMachine::ChangeState(AiStateId newState) {
    if (AiState* s = GetState(currentState)) s->Exit(*agent);
    currentState = newState;
    agent->stateChanged(newState);
    if (AiState* s = GetState(newState)) s->Enter(*agent);
}

} // namespace game
