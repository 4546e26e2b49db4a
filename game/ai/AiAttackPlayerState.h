#pragma once

#include "game/ai/AiState.h"

#include "engine/scene/Handle.h"

namespace sl {
class SceneObject;
}

namespace game {

// The combat state: draws the gun, aims at what the view cone saw, fires while the player is
// in sight, keeps its distance or closes in, walks to the player when sight is lost for a
// second, and falls idle once the player is dead.
class AiAttackPlayerState : public AiState {
public:
    float distance = 0;        // metres, captured on entry and whenever sight returns
    float curentdistance = 0;  // metres, last frame with sight
    bool Insight = false;      // sight as last read; kept across visits
    float timer = 1;           // seconds without sight before walking to the player
    sl::Handle<sl::SceneObject> BodyPart;
    AiStateId GetId() const override { return AttackPlayer; }
    void Enter(AiAgent& agent) override;
    void Update(AiAgent& agent) override;
    void Exit(AiAgent& agent) override;
};

} // namespace game
