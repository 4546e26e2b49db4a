#pragma once

#include "game/player/TakedownTarget.h"

namespace game {

class AiAgent;

// An enemy's takedown target, on the enemy's object whose trigger carries the tag "Enemy": where
// the player stands for the takedown, and what the takedown does to the enemy.
class AIStealthAttacked : public TakedownTarget {
    SL_COMPONENT(AIStealthAttacked)
public:
    sl::Handle<AiAgent> Agent;
    // Times the enemy has been taken down.
    int attackedCount = 0;

    void describe(sl::Describer& d) override;
    // The takedown has landed: the enemy stands idle for good and plays its reaction.
    void Attacked() override;
};

} // namespace game
