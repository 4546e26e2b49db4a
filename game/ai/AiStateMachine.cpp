/*
 * Keeps one state per id and forwards the agent's calls to the current one, tracing each call
 * before making it. A change happens inside the ChangeState call: when a state calls it from its
 * own Update, its Exit and the next state's Enter have already run on return.
 */
#include "game/ai/AiStateMachine.h"

#include "game/ai/AiAgent.h"

#include "engine/scene/HookGuard.h"
#include "engine/scene/SceneObject.h"

namespace game {

void AiStateMachine::RegisterState(std::unique_ptr<AiState> state) {
    if (!state) return;
    const int id = state->GetId();
    // The id indexes the table, so a state with an id outside it is discarded.
    if (id < 0 || id >= kAiStateCount) return;
    states[id] = std::move(state);
}

AiState* AiStateMachine::GetState(AiStateId stateId) const {
    const int id = stateId;
    return id >= 0 && id < kAiStateCount ? states[id].get() : nullptr;
}

void AiStateMachine::Update() {
    if (AiState* s = GetState(currentState)) {
        traced("Update", currentState);
        s->Update(*agent);
    }
}

void AiStateMachine::ChangeState(AiStateId newState) {
    if (AiState* s = GetState(currentState)) {
        traced("Exit", currentState);
        s->Exit(*agent);
    }
    // Set before stateChanged and Enter, so that a further ChangeState made from either exits the
    // new state, not the old one again.
    currentState = newState;
    agent->stateChanged(newState);
    if (AiState* s = GetState(newState)) {
        traced("Enter", newState);
        s->Enter(*agent);
    }
}

namespace {

// Indexed by state id, so the order must match the enum.
constexpr const char* kStateTypes[kAiStateCount] = {"AiChasePlayer",       "AiDeathState", "AiIdleState", "AiFindWeaponState",
                                                     "AiAttackPlayerState", "AiPetrolState", "AiHideState"};

} // namespace

const char* AiStateMachine::stateTypeName(AiStateId id) {
    const int i = id;
    return i >= 0 && i < kAiStateCount ? kStateTypes[i] : "";
}

bool AiStateMachine::isStateTypeName(const std::string& name) {
    for (const char* t : kStateTypes)
        if (name == t) return true;
    return false;
}

void AiStateMachine::traced(const char* call, AiStateId id) const {
    const char* type = stateTypeName(id);
    if (sl::HookGuard::traces(type)) sl::HookGuard::traceCall(call, type, agent->object().path());
}

} // namespace game
