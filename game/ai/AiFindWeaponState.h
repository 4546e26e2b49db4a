#pragma once

#include "game/ai/AiState.h"

namespace sl {
class Behaviour;
}

namespace game {

// An unarmed enemy runs to the nearest weapon pickup and attacks once it holds a gun.
class AiFindWeaponState : public AiState {
public:

    AiStateId GetId() const override { return FindWeapon; }
    void Enter(AiAgent& agent) override;
    void Update(AiAgent& agent) override;
    void Exit(AiAgent& agent) override;

    // The nearest WeaponPickup in the level, or nullptr.
    sl::Behaviour* FindClosestWeapon(AiAgent& agent);
};

} // namespace game
