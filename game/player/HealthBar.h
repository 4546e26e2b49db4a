#pragma once

#include "game/flow/ScoreBoard.h"

namespace sl {
class Image;
class Text;
} // namespace sl

namespace game {

class CheckWin;

// The HUD health bar on a 0..100 scale; every point of damage also goes to the level's damage
// total that lowers the score, and a win shows its score on the bar's texts.
class HealthBar : public ScoreBoard {
    SL_COMPONENT(HealthBar)
public:
    sl::Handle<sl::Image> healthBar;
    float healthAmount = 100;
    sl::Handle<CheckWin> pointsystem;
    sl::Handle<sl::Text> Gcoin;
    sl::Handle<sl::Text> Score;

    void describe(sl::Describer& d) override;
    void TakeDamage(float Damage);
    void Healing(float healPoints);
    // The win's score and coins into the Score and Gcoin texts.
    void showWinScore(int points, int coins) override;

protected:
    void update() override;

private:
    void showFill();
};

} // namespace game
