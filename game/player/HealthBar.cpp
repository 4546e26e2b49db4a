/*
 * Keeps the bar's own health number and draws it as the image's fill. TakeDamage and Healing
 * change the number first and redraw through showFill, and update reaches the same two methods
 * from the keys E and T. The Health component is not read here, so a caller such as HealButton
 * changes both.
 */
#include "game/player/HealthBar.h"

#include "game/flow/CheckWin.h"

#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

void HealthBar::describe(sl::Describer& d) {
    d.field("healthBar", healthBar);
    d.field("healthAmount", healthAmount, {-1e12, 1e9});
    d.field("pointsystem", pointsystem);
    d.field("Gcoin", Gcoin);
    d.field("Score", Score);
    d.op("TakeDamage", [this](float damage) { TakeDamage(damage); });
    d.op("Healing", [this](float points) { Healing(points); });
}

void HealthBar::showFill() {
    if (sl::Image* img = healthBar.get()) img->fillAmount = healthAmount / 100.0f;
}

void HealthBar::TakeDamage(float Damage) {
    // Not clamped, so the number can fall below zero; healing -30 by 80 then gives 50.
    healthAmount -= Damage;
    // A level without a win check still shows the damage; only the score total is skipped.
    if (CheckWin* win = pointsystem.get()) {
        const double truncated = std::trunc(double(Damage));
        // Casting NaN, infinity or a value outside int's range is undefined, hence the test first.
        // Damage 12.9 adds 12.
        if (std::isfinite(truncated) && std::abs(truncated) < 2147483647.0) win->healthvalue += int(truncated);
    }
    showFill();
}

void HealthBar::showWinScore(int points, int coins) {
    if (sl::Text* t = Score.get()) t->text = "Score +" + std::to_string(points);
    if (sl::Text* t = Gcoin.get()) t->text = "+" + std::to_string(coins);
}

void HealthBar::Healing(float healPoints) {
    healthAmount = std::clamp(healthAmount + healPoints, 0.0f, 100.0f);
    showFill();
}

void HealthBar::update() {
    if (sl::Input::getKeyDown(sl::Key::E)) TakeDamage(20);
    if (sl::Input::getKeyDown(sl::Key::T)) Healing(10);
}

} // namespace game
