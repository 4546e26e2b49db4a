#pragma once

#include "game/ai/AiState.h"

#include <array>
#include <memory>

namespace game {

class AiAgent;

// An enemy's finite state machine: one slot per AiStateId, the current state's Update every
// frame, Exit then Enter on every change (also into the state that is already current).
class AiStateMachine {
public:
    explicit AiStateMachine(AiAgent& owner) : agent(&owner) {}

    std::array<std::unique_ptr<AiState>, kAiStateCount> states;
    AiAgent* agent;
    AiStateId currentState = chasePlayer;

    // Stores the state in the slot of its id; a second state with the same id replaces the first.
    void RegisterState(std::unique_ptr<AiState> state);
    // The state registered under the id, or nullptr.
    AiState* GetState(AiStateId stateId) const;
    void Update();
    void ChangeState(AiStateId newState);
};

} // namespace game
