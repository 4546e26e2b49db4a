#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

// The level's goal volume. Holds the enemy count, the dead count and the damage total that
// lowers the score.
class CheckWin : public sl::Behaviour {
    SL_COMPONENT(CheckWin)
public:
    int enemyCount = 0;
    int Deadenemy = 0;
    int healthvalue = 0;

    void describe(sl::Describer& d) override {
        d.field("enemyCount", enemyCount);
        d.field("Deadenemy", Deadenemy);
        d.field("healthvalue", healthvalue);
    }
};

} // namespace game
