#pragma once

#include "game/ai/AiState.h"

namespace game {

// Follows the player over the navigation mesh without fighting, re-planning at most every
// maxTime seconds and only when the player has moved maxDistance away from the destination.
class AiChasePlayer : public AiState {
public:
    float timer = 0; // seconds until the next re-planning check
    AiStateId GetId() const override { return chasePlayer; }
    void Enter(AiAgent& agent) override;
    void Update(AiAgent& agent) override;
    void Exit(AiAgent& agent) override;
};

} // namespace game
