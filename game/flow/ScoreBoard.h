#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

// Where a won level shows what it scored and paid. The goal volume writes through this, so that
// flow/ needs nothing of the HUD element that carries the texts (the player's health bar).
class ScoreBoard : public sl::Behaviour {
public:
    // Called once, as the level is won: `points` is the level's score, `coins` what it pays.
    virtual void showWinScore(int points, int coins) = 0;
};

} // namespace game
