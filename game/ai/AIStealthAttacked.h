#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

// An enemy's takedown target: where the player stands for the takedown, and the enemy's side
// of it.
class AIStealthAttacked : public sl::Behaviour {
    SL_COMPONENT(AIStealthAttacked)
public:
    sl::Handle<sl::SceneObject> attackPoint;
    // Times the enemy has been taken down (the enemy's attacked state arrives with the enemies).
    int attackedCount = 0;

    void describe(sl::Describer& d) override {
        d.field("attackPoint", attackPoint);
        d.op("Attacked", [this] { Attacked(); });
    }
    void Attacked() { ++attackedCount; }
};

} // namespace game
