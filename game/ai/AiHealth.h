#pragma once

#include "game/weapons/Health.h"

namespace game {

class AiAgent;

// An enemy's health: every hit raises the enemy's alarm, and a hit at or below zero health sends
// it to its death state with the hit's direction.
class AiHealth : public Health {
    SL_COMPONENT(AiHealth)
public:
    sl::Handle<AiAgent> agent;

    void describe(sl::Describer& d) override;
    void OnStart() override;
    void OnDamage(glm::vec3 direction, float damage) override;
    void OnDeath(glm::vec3 direction) override;
};

} // namespace game
