// Where the damage comes from: two soldiers, one to the player's left and one behind him to the
// right, shoot at him; each hit shows an arc round the crosshair pointing at its shooter relative
// to the camera's heading (also while the player turns), which fades within about a second, and a
// red edge that fades with it.
#include "../ScenarioRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using nlohmann::json;

namespace {

const std::string kView = "/HUD/DamageIndicator:DamageIndicator";

// Degrees clockwise from the camera's heading to the soldier, as seen from the player.
float bearing(const json& camForward, const json& player, const json& soldier) {
    const float fx = camForward[0].get<float>(), fz = camForward[2].get<float>();
    const float dx = soldier[0].get<float>() - player[0].get<float>(), dz = soldier[2].get<float>() - player[2].get<float>();
    // right of forward (x, z) is (z, -x) in a y-up, z-forward world
    return std::atan2(dx * fz - dz * fx, dx * fx + dz * fz) * 180.0f / 3.14159265f;
}

float apart(float a, float b) {
    float d = std::fmod(std::abs(a - b), 360.0f);
    return d > 180 ? 360 - d : d;
}

TEST(DamageIndicator, EachHitPointsAtItsShooterWithinFifteenDegreesAndFades) {
    ScenarioRun::Options o;
    o.level = "test_hud_damage";
    o.seconds = 6;
    o.every = 1;
    o.watches = {kView + ".angles", kView + ".alphas", kView + ".vignetteAlpha", "/Main Camera.forward", "/Player.position",
                 "/Left.position", "/Behind.position", "/Player:PlayerHealth.currentHealth"};
    // Half way through the player drags the view round to the right.
    o.events = json::array({{{"at", 2.0}, {"pointer", "down"}, {"id", 1}, {"pos", {900, 360}}}});
    for (int i = 1; i <= 10; ++i) o.events.push_back({{"at", 2.0 + 0.05 * i}, {"pointer", "move"}, {"id", 1}, {"pos", {900 + 25 * i, 360}}});
    o.events.push_back({{"at", 2.6}, {"pointer", "up"}, {"id", 1}, {"pos", {1150, 360}}});
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();

    int checked = 0, fromLeft = 0, fromBehind = 0, fades = 0;
    bool turned = false;
    float lastHealth = 100;
    const auto& frames = r.frames();
    for (std::size_t k = 1; k < frames.size(); ++k) {
        const json& w = frames[k]["watch"];
        const json& before = frames[k - 1]["watch"];
        const float health = w["/Player:PlayerHealth.currentHealth"].get<float>();
        const bool hit = health < lastHealth;
        lastHealth = health;
        if (std::abs(w["/Main Camera.forward"][0].get<float>()) > 0.3f) turned = true;
        const float left = bearing(w["/Main Camera.forward"], w["/Player.position"], w["/Left.position"]);
        const float behind = bearing(w["/Main Camera.forward"], w["/Player.position"], w["/Behind.position"]);
        for (std::size_t i = 0; i < w[kView + ".alphas"].size(); ++i) {
            const float alpha = w[kView + ".alphas"][i].get<float>();
            if (alpha <= 0) continue;
            const float angle = w[kView + ".angles"][i].get<float>();
            // Every arc on screen points at one of the two shooters.
            const float dl = apart(angle, left), db = apart(angle, behind);
            EXPECT_LT(std::min(dl, db), 15.0f) << "frame " << frames[k]["frame"] << " arc " << i << " at " << angle
                                               << " (left " << left << ", behind " << behind << ")";
            ++checked;
            fromLeft += dl < 15.0f;
            fromBehind += db < 15.0f;
            // Without a fresh hit an arc only fades.
            const float was = before[kView + ".alphas"][i].get<float>();
            if (!hit && was > 0) {
                EXPECT_LT(alpha, was);
                ++fades;
            }
        }
        if (!hit && before[kView + ".vignetteAlpha"].get<float>() > 0) {
            EXPECT_LE(w[kView + ".vignetteAlpha"].get<float>(), before[kView + ".vignetteAlpha"].get<float>());
        }
    }
    EXPECT_TRUE(turned);
    EXPECT_GT(lastHealth, 0);
    EXPECT_GT(fromLeft, 0);
    EXPECT_GT(fromBehind, 0);
    EXPECT_GT(fades, 30);
    ASSERT_GT(checked, 0);
    // A second after the last hit nothing is left on screen.
    double lastHit = -1;
    float h = 100;
    for (const json& f : frames) {
        const float now = f["watch"]["/Player:PlayerHealth.currentHealth"].get<float>();
        if (now < h) lastHit = f["time"].get<double>();
        h = now;
    }
    ASSERT_GT(lastHit, 0);
    if (lastHit + 1.05 < 6) { // no hit after the last one, by definition
        for (const json& a : r.at(lastHit + 1.05, kView + ".alphas")) EXPECT_EQ(a.get<float>(), 0.0f);
        EXPECT_EQ(r.num(lastHit + 1.05, kView + ".vignetteAlpha"), 0.0f);
    }
}

} // namespace
