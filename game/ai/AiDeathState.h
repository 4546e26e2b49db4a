#pragma once

#include "game/ai/AiState.h"

#include <glm/vec3.hpp>

namespace game {

// Turns the body into a ragdoll pushed along the killing hit, drops the gun, and counts the
// kill and makes the death drop exactly once.
class AiDeathState : public AiState {
public:
    glm::vec3 direction{0.0f}; // of the killing hit, written by AiHealth before the change
    AiStateId GetId() const override { return Death; }
    void Enter(AiAgent& agent) override;
    void Update(AiAgent& agent) override;
    void Exit(AiAgent& agent) override;
};

} // namespace game
