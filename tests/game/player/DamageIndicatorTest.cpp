// The HUD's account of damage: the arc's direction on screen for a shooter anywhere round the
// camera, how arcs are shared and reused, the red edge, and the low-health state with its
// heartbeat and grey picture.
#include "game/player/DamageIndicator.h"
#include "tests/support/ServicedScene.h"
#include "game/weapons/Health.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/ColorAdjustments.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>

using namespace game;

namespace {

TEST(DamageIndicatorAngle, AShooterIsShownWhereHeStandsRelativeToTheCamerasHeading) {
    struct Case {
        const char* what;
        glm::vec3 shooter;  // where the shot came from, the player at the origin
        float cameraYaw;    // degrees, turning forward (+z) towards right (+x)
        float expected;     // degrees clockwise from straight up
    };
    const Case cases[] = {
        {"ahead", {0, 0, 10}, 0, 0},
        {"right", {10, 0, 0}, 0, 90},
        {"left", {-10, 0, 0}, 0, -90},
        {"behind", {0, 0, -10}, 0, 180},
        {"ahead, the camera turned right", {0, 0, 10}, 90, -90},
        {"right, from above", {10, 8, 0}, 0, 90},
        {"ahead-left, camera turned left", {-10, 1, 10}, -45, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float yaw = glm::radians(c.cameraYaw);
        const glm::vec3 forward(std::sin(yaw), -0.2f, std::cos(yaw)), right(std::cos(yaw), 0, -std::sin(yaw));
        const glm::vec3 bullet = glm::normalize(-c.shooter); // from the shooter to the player
        float got = DamageIndicator::screenAngle(bullet, forward, right);
        if (std::abs(c.expected) == 180) got = std::abs(got);
        EXPECT_NEAR(got, c.expected, 0.01f);
    }
}

struct DamageIndicatorFixture : ::testing::Test {
    sltest::ServicedScene scene;
    DamageIndicator* view = nullptr;
    Health* health = nullptr;
    sl::AudioSource* audio = nullptr;
    sl::ColorAdjustments* grade = nullptr;
    std::vector<sl::Image*> arcs;

    void SetUp() override {
        sl::SceneObject& hud = scene.createObject("DamageIndicator");
        scene.beginBatch();
        audio = &hud.addComponent<sl::AudioSource>();
        grade = &hud.addComponent<sl::ColorAdjustments>();
        view = &hud.addComponent<DamageIndicator>();
        for (int i = 0; i < 2; ++i) {
            arcs.push_back(&scene.createObject("Arc" + std::to_string(i), &hud.transform()).addComponent<sl::Image>());
            view->arcs.push_back(arcs.back());
        }
        view->vignette = &scene.createObject("Vignette", &hud.transform()).addComponent<sl::Image>();
        view->heartbeat = audio;
        view->grade = grade;
        scene.endBatch();
        health = &scene.createObject("Player").addComponent<Health>();
        view->health = health;
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.tick(1.0f / 60);
    }
    int shown() const {
        int n = 0;
        for (float a : view->alphas) n += a > 0;
        return n;
    }
};

TEST_F(DamageIndicatorFixture, HitsFromOneSideShareAnArcAThirdSideReusesTheOldestAndAFallShowsOnlyTheEdge) {
    view->OnHit({0, 0, -1}, 10); // from ahead (the bullet flies towards -z)
    frames(30);
    view->OnHit({0, 0, -1}, 10); // the same soldier again: the same arc, fresh
    EXPECT_EQ(shown(), 1);
    EXPECT_FLOAT_EQ(view->alphas[0], 1);
    view->OnHit({-1, 0, 0}, 10); // from the right
    EXPECT_EQ(shown(), 2);
    frames(10);
    view->OnHit({0, 0, 1}, 10); // from behind: both arcs busy, the older (ahead) one is taken
    EXPECT_EQ(shown(), 2);
    EXPECT_NEAR(std::abs(view->angles[0]), 180, 0.1f);
    EXPECT_NEAR(view->angles[1], 90, 0.1f);
    // A second on, nothing is left; a fall (straight down) flashes the edge but shows no arc.
    frames(61);
    EXPECT_EQ(shown(), 0);
    EXPECT_FALSE(arcs[0]->enabled());
    EXPECT_EQ(view->vignetteAlpha, 0);
    view->OnHit({0, -1, 0}, 30);
    EXPECT_EQ(shown(), 0);
    EXPECT_NEAR(view->vignetteAlpha, view->vignetteMax, 1e-5f); // 30 points x 0.04 is beyond the cap
    frames(30);
    EXPECT_NEAR(view->vignetteAlpha, view->vignetteMax * 0.5f, 0.02f);
}

TEST_F(DamageIndicatorFixture, UnderTwentyFiveTheHeartBeatsAndThePictureGreysUntilHealed) {
    health->currentHealth = 30;
    frames(60);
    EXPECT_FALSE(view->low);
    EXPECT_EQ(grade->saturation, 1);
    EXPECT_EQ(audio->playCount(), 0);
    health->currentHealth = 24;
    frames(1);
    EXPECT_TRUE(view->low);
    EXPECT_FLOAT_EQ(grade->saturation, view->lowSaturation);
    EXPECT_EQ(audio->playCount(), 1); // the first beat at once
    EXPECT_EQ(audio->lastClip(), "heartbeat");
    frames(60 * 2);
    EXPECT_EQ(audio->playCount(), 1 + int(2 / view->beatInterval)); // then one every 0.85 s
    health->Heal(80);
    frames(1);
    EXPECT_FALSE(view->low);
    EXPECT_EQ(grade->saturation, 1);
    const int beats = audio->playCount();
    frames(120);
    EXPECT_EQ(audio->playCount(), beats);
    // Dead is not low: the heart stops with the player.
    health->currentHealth = -5;
    frames(60);
    EXPECT_FALSE(view->low);
    EXPECT_EQ(audio->playCount(), beats);
}

} // namespace
