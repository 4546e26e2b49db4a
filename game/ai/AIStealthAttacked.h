#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

class AiAgent;

// An enemy's takedown target, on the enemy's object whose trigger carries the tag "Enemy": where
// the player stands for the takedown, and what the takedown does to the enemy.
class AIStealthAttacked : public sl::Behaviour {
    SL_COMPONENT(AIStealthAttacked)
public:
    sl::Handle<AiAgent> Agent;
    sl::Handle<sl::SceneObject> attackPoint;
    // Times the enemy has been taken down.
    int attackedCount = 0;

    void describe(sl::Describer& d) override;
    // The takedown has landed: the enemy stands idle for good and plays its reaction.
    void Attacked();
};

} // namespace game
