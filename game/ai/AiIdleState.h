#pragma once

#include "game/ai/AiState.h"

namespace game {

// Stands still without firing or aiming; left only by death or a get-up after a car hit.
class AiIdleState : public AiState {
public:

    AiStateId GetId() const override { return Idle; }
    void Enter(AiAgent& agent) override;
    void Update(AiAgent& agent) override;
    void Exit(AiAgent& agent) override;
};

} // namespace game
