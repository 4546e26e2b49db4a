// Swimming and diving in the sandbox lake, played headless from input scripts.
//
// The lake: the surface is at y = -1, the bed at y = -7 in the middle. The body starts to swim
// when its feet pass y = -3 (the top of the volume tagged "Water", so it floats chest deep) and
// its head (a trigger 3.1 above the feet) is under water below y = -1 (the volume named "Water").
#include "../ScenarioRun.h"

#include <gtest/gtest.h>

#include <cmath>

using nlohmann::json;

namespace {

constexpr float kStickX = 190, kStickY = 190, kStickRange = 130;
constexpr float kSwimRate = 0.4f; // units per second up or down

json set(double at, const std::string& path, json value) { return {{"at", at}, {"set", path}, {"value", value}}; }
json press(double at, const std::string& path) { return {{"at", at}, {"pointer", "down"}, {"id", 1}, {"on", path}}; }
json release(double at, const std::string& path) { return {{"at", at}, {"pointer", "up"}, {"id", 1}, {"on", path}}; }
json click(double at, const std::string& path) { return {{"at", at}, {"click", path}}; }
json stickDown(double at) { return {{"at", at}, {"pointer", "down"}, {"id", 0}, {"on", "/HUD/PlayerUI/Joystick"}}; }
json stickTo(double at, float h, float v) {
    return {{"at", at}, {"pointer", "move"}, {"id", 0}, {"pos", {kStickX + h * kStickRange, kStickY + v * kStickRange}}};
}
json stickUp(double at, float h, float v) {
    return {{"at", at}, {"pointer", "up"}, {"id", 0}, {"pos", {kStickX + h * kStickRange, kStickY + v * kStickRange}}};
}

const char* kUp = "/HUD/PlayerUI/Water_UI/SwimUpButton";
const char* kDown = "/HUD/PlayerUI/Water_UI/SwimDownButton";

// Deep water in the middle of the lake, feet at height y.
json intoLake(double at, float y) { return set(at, "/Player.position", json::array({134, y, 0})); }

float height(const ScenarioRun& r, double t) {
    const json p = r.at(t, "/Player.position");
    return p.is_array() ? p[1].get<float>() : NAN;
}

const std::vector<std::string> kWatches = {"/Player.position",
                                           "/Player:Myplayer.swimming",
                                           "/Player:Myplayer.swimup",
                                           "/Player:Myplayer.swimdown",
                                           "/Player:Actionanim.dive",
                                           "/Player:Actionanim.underwater",
                                           "/Player:Animator.parameters.Swim",
                                           "/Player:Animator.parameters.Dive",
                                           "/Player:Animator.parameters.Upswim",
                                           "/HUD/PlayerUI/LandUI.active",
                                           "/HUD/PlayerUI/Water_UI.active"};

TEST(Swim, OffThePierIntoDeepWaterAndOutOverTheShore) {
    ScenarioRun::Options o;
    o.seconds = 8;
    o.watches = kWatches;
    o.watches.push_back("/Player:Myplayer.Grounded");
    // The end of the pier, facing the lake (+x); walk off it, then turn south and swim ashore.
    o.events = {set(0.1, "/Player.position", json::array({124, 0.3, 0})), set(0.1, "/Player.euler", json::array({0, 90, 0})),
                stickDown(0.3), stickTo(0.3, 1, 0), stickTo(1.6, 0, -1), stickUp(7.5, 0, -1)};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_EQ(r.at(0.5, "/Player:Myplayer.swimming"), false);
    EXPECT_EQ(r.at(0.5, "/HUD/PlayerUI/LandUI.active"), true);
    EXPECT_EQ(r.at(0.5, "/HUD/PlayerUI/Water_UI.active"), false);
    // In the water: gravity is off and the fall stops where the feet met the volume.
    double in = -1;
    for (const json& f : r.frames())
        if (f["watch"]["/Player:Myplayer.swimming"] == true) {
            in = f["time"].get<double>();
            break;
        }
    ASSERT_GT(in, 0.5);
    EXPECT_NEAR(height(r, in + 0.5), -3.0f, 0.35f);
    EXPECT_NEAR(height(r, in + 0.9), height(r, in + 0.5), 0.01f);
    EXPECT_EQ(r.at(in, "/HUD/PlayerUI/LandUI.active"), false);
    EXPECT_EQ(r.at(in, "/HUD/PlayerUI/Water_UI.active"), true);
    EXPECT_EQ(r.at(in + 0.1, "/Player:Animator.parameters.Swim"), true);
    EXPECT_EQ(r.at(in + 0.1, "/Player:Actionanim.underwater"), false);
    // Ashore: the shore lifts the body out of the volume, gravity and the land controls return.
    EXPECT_EQ(r.last("/Player:Myplayer.swimming"), false);
    EXPECT_EQ(r.last("/HUD/PlayerUI/LandUI.active"), true);
    EXPECT_EQ(r.last("/HUD/PlayerUI/Water_UI.active"), false);
    EXPECT_EQ(r.last("/Player:Animator.parameters.Swim"), false);
    EXPECT_GT(height(r, 8.0), -0.5f);
    const json end = r.last("/Player.position");
    EXPECT_LT(end[2].get<float>(), -19.0f);
}

TEST(Swim, SwimUpAtTheSurfaceDivesInPlaceAndDoesNotRise) {
    ScenarioRun::Options o;
    o.seconds = 2.5;
    o.watches = kWatches;
    o.events = {intoLake(0.1, -3.2), press(1.0, kUp), release(2.0, kUp), {{"at", 2.2}, {"key", "J"}, {"down", true}},
                {{"at", 2.25}, {"key", "J"}, {"down", false}}};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_EQ(r.at(0.9, "/Player:Myplayer.swimming"), true);
    EXPECT_EQ(r.at(1.5, "/Player:Actionanim.dive"), true);
    EXPECT_EQ(r.at(1.5, "/Player:Actionanim.underwater"), false);
    EXPECT_EQ(r.at(1.5, "/Player:Myplayer.swimup"), false);
    EXPECT_EQ(r.at(1.5, "/Player:Animator.parameters.Upswim"), false);
    EXPECT_EQ(r.at(1.5, "/Player:Animator.parameters.Dive"), false);
    EXPECT_NEAR(height(r, 1.9), height(r, 0.9), 1e-3);
    EXPECT_EQ(r.at(2.1, "/Player:Actionanim.dive"), false);
    // The desktop jump key does not launch a swimmer (gravity is off in the water).
    EXPECT_NEAR(height(r, 2.5), height(r, 0.9), 1e-3);
}

TEST(Swim, SwimUpUnderWaterRisesUntilTheHeadLeavesTheVolume) {
    ScenarioRun::Options o;
    o.seconds = 6;
    o.watches = kWatches;
    o.events = {intoLake(0.1, -5.5), press(1.0, kUp), release(5.8, kUp)};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    const float start = height(r, 0.95);
    EXPECT_EQ(r.at(0.95, "/Player:Actionanim.underwater"), true);
    EXPECT_EQ(r.at(1.5, "/Player:Myplayer.swimup"), true);
    EXPECT_EQ(r.at(1.5, "/Player:Animator.parameters.Dive"), true);
    EXPECT_EQ(r.at(1.5, "/Player:Animator.parameters.Upswim"), true);
    EXPECT_NEAR(height(r, 2.0) - start, kSwimRate * 1.0f, 0.05f);
    // The head trigger (radius 0.25, 3.1 above the feet) leaves the surface at y = -1: the rise
    // stops with the feet near -3.85, though the button, and so swimup, is still held.
    EXPECT_NEAR(height(r, 5.4), -3.85f, 0.05f);
    EXPECT_NEAR(height(r, 5.7), height(r, 5.4), 1e-3);
    EXPECT_EQ(r.at(5.7, "/Player:Actionanim.underwater"), false);
    EXPECT_EQ(r.at(5.7, "/Player:Myplayer.swimup"), true);
    EXPECT_EQ(r.at(5.7, "/Player:Animator.parameters.Dive"), false);
    EXPECT_EQ(r.last("/Player:Myplayer.swimup"), false);
}

TEST(Swim, ReleasingASwimButtonUnderWaterKeepsTheDivePose) {
    ScenarioRun::Options o;
    o.seconds = 2.5;
    o.watches = kWatches;
    o.events = {intoLake(0.1, -5.0), press(1.0, kDown), release(1.5, kDown)};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_EQ(r.at(1.2, "/Player:Myplayer.swimdown"), true);
    EXPECT_NEAR(height(r, 1.5) - height(r, 1.0), -kSwimRate * 0.5f, 0.03f);
    EXPECT_EQ(r.at(1.6, "/Player:Actionanim.dive"), false);
    EXPECT_EQ(r.at(1.6, "/Player:Myplayer.swimdown"), false);
    EXPECT_EQ(r.at(1.6, "/Player:Actionanim.underwater"), true);
    EXPECT_EQ(r.at(2.4, "/Player:Animator.parameters.Dive"), true);
    EXPECT_NEAR(height(r, 2.4), height(r, 1.6), 1e-3);
}

TEST(Swim, EnteringWaterCrouchedStandsTheAnimationUpButKeepsTheCrouchedCollider) {
    ScenarioRun::Options o;
    o.seconds = 1.5;
    o.watches = {"/Player:Myplayer.crouch", "/Player:Myplayer.swimming", "/Player:Animator.parameters.Crouch",
                 "/Player:CapsuleCollider.height", "/Player/TpsCam:CameraOffset.offset"};
    o.events = {click(0.3, "/HUD/PlayerUI/LandUI/CrouchButton"), intoLake(0.8, -3.2)};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_EQ(r.at(0.7, "/Player:Myplayer.crouch"), true);
    EXPECT_EQ(r.at(0.7, "/Player:Animator.parameters.Crouch"), true);
    EXPECT_EQ(r.last("/Player:Myplayer.swimming"), true);
    EXPECT_EQ(r.last("/Player:Myplayer.crouch"), false);
    EXPECT_EQ(r.last("/Player:Animator.parameters.Crouch"), false);
    EXPECT_NEAR(r.last("/Player:CapsuleCollider.height").get<float>(), 2.6f, 1e-4);
    EXPECT_EQ(r.last("/Player/TpsCam:CameraOffset.offset"), r.at(0.7, "/Player/TpsCam:CameraOffset.offset"));
}

TEST(Swim, SwimDownSinksUntilTheColliderMeetsTheBed) {
    ScenarioRun::Options o;
    o.seconds = 6;
    o.watches = kWatches;
    o.events = {intoLake(0.1, -5.5), press(0.5, kDown)};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_NEAR(height(r, 1.5) - height(r, 0.5), -kSwimRate, 0.03f);
    // The capsule's foot is 0.025 below the player's origin; the bed is at y = -7.
    EXPECT_NEAR(height(r, 5.0), -6.975f, 0.08f);
    EXPECT_NEAR(height(r, 6.0), height(r, 5.0), 0.02f);
    EXPECT_EQ(r.last("/Player:Myplayer.swimming"), true);
    EXPECT_EQ(r.last("/Player:Myplayer.swimdown"), true);
}

} // namespace
