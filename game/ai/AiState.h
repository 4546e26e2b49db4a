#pragma once

#include "game/ai/AiStateId.h"

namespace game {

class AiAgent;

// One state of an enemy's state machine. A plain object, one per state class and enemy, owned
// by the enemy's AiStateMachine; it keeps its fields between visits.
class AiState {
public:
    virtual ~AiState() = default;
    virtual AiStateId GetId() const = 0;
    // The state becomes current.
    virtual void Enter(AiAgent& agent) = 0;
    // Once per frame while current.
    virtual void Update(AiAgent& agent) = 0;
    // The state stops being current.
    virtual void Exit(AiAgent& agent) = 0;
};

} // namespace game
