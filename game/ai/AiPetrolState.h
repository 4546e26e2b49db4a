#pragma once

#include "game/ai/AiState.h"

#include "engine/scene/Handle.h"

namespace sl {
class SceneObject;
}

namespace game {

// Walks between the two patrol points and attacks when alarmed, when the player fires close
// by, or once the view cone has seen the player.
class AiPetrolState : public AiState {
public:
    sl::Handle<sl::SceneObject> player; // the player once found; never cleared
    AiStateId GetId() const override { return Petrol; }
    void Enter(AiAgent& agent) override;
    void Update(AiAgent& agent) override;
    void Exit(AiAgent& agent) override;

    void NoiseCheck(AiAgent& agent);
    sl::SceneObject* FindPlayer(AiAgent& agent);
};

} // namespace game
