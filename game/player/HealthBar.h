#pragma once

#include "engine/scene/Behaviour.h"

namespace sl {
class Image;
class Text;
} // namespace sl

namespace game {

class CheckWin;

// The HUD health bar on a 0..100 scale; every point of damage also goes to the level's damage
// total that lowers the score.
class HealthBar : public sl::Behaviour {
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

protected:
    void update() override;

private:
    void showFill();
};

} // namespace game
