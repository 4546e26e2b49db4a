#pragma once

#include "game/ai/AiState.h"

#include <array>
#include <memory>
#include <string>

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

    // The class name of the state of each id ("AiChasePlayer", ...), as --trace names them:
    // a traced state logs its Enter, Update and Exit calls like a behaviour's hooks.
    static const char* stateTypeName(AiStateId id);
    static bool isStateTypeName(const std::string& name);

private:
    void traced(const char* call, AiStateId id) const;
};

} // namespace game
