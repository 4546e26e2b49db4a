// The player on foot in the sandbox, played headless from input scripts.
#include "../ScenarioRun.h"

#include <gtest/gtest.h>

#include <cmath>

using nlohmann::json;

namespace {

// The joystick's centre on the 1280x720 virtual screen and its handle range (pixels).
constexpr float kStickX = 190, kStickY = 190, kStickRange = 130;

json stickDown(double at) { return {{"at", at}, {"pointer", "down"}, {"id", 0}, {"on", "/HUD/PlayerUI/Joystick"}}; }
json stickTo(double at, float h, float v) {
    return {{"at", at}, {"pointer", "move"}, {"id", 0}, {"pos", {kStickX + h * kStickRange, kStickY + v * kStickRange}}};
}
json stickUp(double at, float h, float v) {
    return {{"at", at}, {"pointer", "up"}, {"id", 0}, {"pos", {kStickX + h * kStickRange, kStickY + v * kStickRange}}};
}
json set(double at, const std::string& path, json value) { return {{"at", at}, {"set", path}, {"value", value}}; }
json call(double at, const std::string& path) { return {{"at", at}, {"call", path}, {"args", json::array()}}; }
json click(double at, const std::string& path) { return {{"at", at}, {"click", path}}; }

float coord(const ScenarioRun& r, double t, int axis) {
    const json p = r.at(t, "/Player.position");
    return p.is_array() ? p[axis].get<float>() : NAN;
}

TEST(PlayerOnFoot, WalksForwardTurnsAndGlidesToAStop) {
    ScenarioRun::Options o;
    o.seconds = 6;
    o.watches = {"/Player.position", "/Player.euler", "/Player:Myplayer.currentspeed", "/Player:Actionanim.movement",
                 "/Player:Actionanim.speed"};
    o.events = {stickDown(0.5), stickTo(0.5, 0, 1), stickUp(2.5, 0, 1),
                stickDown(4.0), stickTo(4.0, 1, 0)};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_NEAR(r.num(2.4, "/Player:Myplayer.currentspeed"), 8.0f, 0.05f);
    EXPECT_EQ(r.at(2.4, "/Player:Actionanim.movement"), true);
    const float z0 = coord(r, 0.5, 2), z1 = coord(r, 2.5, 2);
    EXPECT_NEAR(z1 - z0, 8.0f * 1.9f, 1.0f); // full speed after a 0.1 s ease-in
    EXPECT_NEAR(coord(r, 2.5, 0), 0.0f, 0.05f);
    // release: the animation flag drops at once, "speed" keeps its last value, the body glides
    EXPECT_EQ(r.at(2.52, "/Player:Actionanim.movement"), false);
    EXPECT_NEAR(r.num(2.52, "/Player:Actionanim.speed"), 1.0f, 1e-4);
    EXPECT_GT(coord(r, 2.8, 2), coord(r, 2.52, 2) + 0.2f);
    EXPECT_NEAR(coord(r, 3.9, 2), coord(r, 3.4, 2), 0.01f);
    // stick to the right: the body turns to 90 degrees and walks along +x
    const json e = r.at(5.5, "/Player.euler");
    ASSERT_TRUE(e.is_array());
    EXPECT_NEAR(e[1].get<float>(), 90.0f, 1.0f);
    EXPECT_GT(coord(r, 5.9, 0), coord(r, 5.0, 0) + 6.0f);
}

TEST(PlayerOnFoot, JumpsOnlyWhenGrounded) {
    ScenarioRun::Options o;
    o.seconds = 4;
    o.watches = {"/Player.position", "/Player:Myplayer.Grounded", "/Player/GroundSensor:distancecalculator.distan"};
    // the first press comes from the button and lands on frame 61, which has no physics step (at
    // 60 frames per second one frame in six has none): the sensor still sees the ground then,
    // and must not take it for a landing, or the second press would jump again in the air
    o.events = {click(1.0, "/HUD/PlayerUI/LandUI/JumpButton"), call(1.2, "/Player:Myplayer.jumnb"),
                call(3.0, "/Player:Myplayer.jumnb")};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_EQ(r.at(0.9, "/Player:Myplayer.Grounded"), true);
    EXPECT_EQ(r.at(1.05, "/Player:Myplayer.Grounded"), false);
    float peak = 0;
    bool groundedAgain = false;
    for (const json& f : r.frames()) {
        const double t = f["time"].get<double>();
        if (t < 1.0 || t > 2.9) continue;
        peak = std::max(peak, f["watch"]["/Player.position"][1].get<float>());
        // Grounded comes back only once the sensor reads under 0.15
        if (!groundedAgain && f["watch"]["/Player:Myplayer.Grounded"] == true) {
            groundedAgain = true;
            EXPECT_LT(f["watch"]["/Player/GroundSensor:distancecalculator.distan"].get<float>(), 0.15f);
        }
    }
    // one impulse of 5 on a body of 1 kg: v0 = 5 m/s, peak = 25 / (2 * 9.81) = 1.27 m; the second
    // press in the air did nothing
    EXPECT_NEAR(peak, 1.27f, 0.15f);
    EXPECT_TRUE(groundedAgain);
    EXPECT_GT(coord(r, 3.3, 1), 0.5f); // a jump after landing works again
}

TEST(PlayerOnFoot, AimingWalksBackwardsAtHalfSpeedAndSidewaysAtFullSpeed) {
    ScenarioRun::Options o;
    o.seconds = 5;
    o.watches = {"/Player.position", "/Player:Myplayer.speednormalizer", "/Player:Myplayer.angle"};
    o.events = {set(0.1, "/Player:Myplayer.Aim", true), stickDown(0.5), stickTo(0.5, 0, -1), stickTo(3.0, 1, 0)};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_EQ(r.at(2.0, "/Player:Myplayer.speednormalizer"), 2);
    EXPECT_NEAR(coord(r, 2.5, 2) - coord(r, 1.5, 2), -4.0f, 0.1f);
    // exactly 90 degrees counts as sideways
    EXPECT_NEAR(r.num(4.0, "/Player:Myplayer.angle"), 90.0f, 1e-3);
    EXPECT_EQ(r.at(4.0, "/Player:Myplayer.speednormalizer"), 1);
    EXPECT_NEAR(coord(r, 4.8, 0) - coord(r, 3.8, 0), 8.0f, 0.1f);
    EXPECT_NEAR(coord(r, 4.8, 2), coord(r, 3.8, 2), 0.05f); // the body kept facing the view
}

TEST(PlayerOnFoot, KeyboardDiagonalRunsFasterAndAimingStopsIt) {
    ScenarioRun::Options o;
    o.seconds = 4;
    o.watches = {"/Player.position", "/Player:Myplayer.currentspeed"};
    o.events = {set(0.1, "/Player:Myplayer.enablemobile", false),
                {{"at", 0.5}, {"axis", "Horizontal"}, {"value", 1}},
                {{"at", 0.5}, {"axis", "Vertical"}, {"value", 1}},
                set(2.5, "/Player:Myplayer.Aim", true)};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_NEAR(r.num(2.4, "/Player:Myplayer.currentspeed"), 8.0f * std::sqrt(2.0f), 0.05f);
    // aiming strafes with the on-screen stick's axes, which the keyboard does not move
    const json a = r.at(3.0, "/Player.position"), b = r.at(3.9, "/Player.position");
    ASSERT_TRUE(a.is_array() && b.is_array());
    EXPECT_NEAR(a[0].get<float>(), b[0].get<float>(), 0.01f);
    EXPECT_NEAR(a[2].get<float>(), b[2].get<float>(), 0.01f);
}

TEST(PlayerOnFoot, FirstPersonAndBackRestoresTheOrbitCamera) {
    ScenarioRun::Options o;
    o.seconds = 3.8;
    o.watches = {"/Player:Myplayer.Fps", "/Player:Myplayer.cameraX", "/Player/TpsCam:OrbitCamera.xAxisValue",
                 "/Player/TpsCam:OrbitCamera.priority", "/Player/FpsCam:FirstPersonCamera.priority",
                 "/Player/FpsCam:PanTilt.panValue"};
    o.events = {click(0.5, "/HUD/PlayerUI/CameraButton"),
                {{"at", 0.8}, {"pointer", "down"}, {"id", 0}, {"pos", {900, 420}}}};
    for (int i = 1; i <= 20; ++i) o.events.push_back({{"at", 0.8 + i * 0.02}, {"pointer", "move"}, {"id", 0}, {"pos", {900 + 12 * i, 420}}});
    o.events.push_back({{"at", 1.3}, {"pointer", "up"}, {"id", 0}, {"pos", {1140, 420}}});
    o.events.push_back(click(3.2, "/HUD/PlayerUI/CameraButton"));
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_EQ(r.at(0.7, "/Player:Myplayer.Fps"), true);
    EXPECT_EQ(r.at(0.7, "/Player/FpsCam:FirstPersonCamera.priority"), 20);
    EXPECT_EQ(r.at(0.7, "/Player/TpsCam:OrbitCamera.priority"), 10);
    // the look has settled long before the switch back
    const float x = r.num(3.2, "/Player:Myplayer.cameraX");
    EXPECT_GT(x, 1.0f); // looking right in first person moved the carried orbit value
    EXPECT_GT(r.num(3.2, "/Player/FpsCam:PanTilt.panValue"), 1.0f);
    EXPECT_EQ(r.at(3.4, "/Player:Myplayer.Fps"), false);
    EXPECT_EQ(r.at(3.4, "/Player/TpsCam:OrbitCamera.priority"), 20);
    EXPECT_NEAR(r.num(3.4, "/Player/TpsCam:OrbitCamera.xAxisValue"), x, 1e-3);
}

TEST(PlayerOnFoot, CrouchResizesTheCollider) {
    ScenarioRun::Options o;
    o.seconds = 1.5;
    o.watches = {"/Player:CapsuleCollider.height", "/Player:CapsuleCollider.center", "/Player:Myplayer.crouch"};
    o.events = {click(0.3, "/HUD/PlayerUI/LandUI/CrouchButton"), click(1.0, "/HUD/PlayerUI/LandUI/CrouchButton")};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_NEAR(r.num(0.2, "/Player:CapsuleCollider.height"), 3.524f, 1e-4);
    EXPECT_EQ(r.at(0.6, "/Player:Myplayer.crouch"), true);
    EXPECT_NEAR(r.num(0.6, "/Player:CapsuleCollider.height"), 2.6f, 1e-4);
    EXPECT_NEAR(r.at(0.6, "/Player:CapsuleCollider.center")[1].get<float>(), 1.3f, 1e-4);
    EXPECT_EQ(r.at(1.3, "/Player:Myplayer.crouch"), false);
    EXPECT_NEAR(r.num(1.3, "/Player:CapsuleCollider.height"), 3.524f, 1e-4);
    EXPECT_NEAR(r.at(1.3, "/Player:CapsuleCollider.center")[1].get<float>(), 1.737f, 1e-4);
}

TEST(PlayerOnFoot, ClimbsEachHeightBandAtItsRiseSpeed) {
    struct Band {
        float x;
        int index;
        bool button;
        float rise; // units per second
        float top;  // the block's height
    };
    const Band bands[] = {{-15, 0, true, 2, 0.7f}, {-10, 1, true, 3, 1.2f},   {-5, 2, true, 4, 1.7f},
                          {5, 3, true, 5, 2.2f},   {10, 4, true, 7.5f, 2.9f}, {15, 5, false, 0, 4.5f}};
    for (const Band& b : bands) {
        SCOPED_TRACE(testing::Message() << "block at x " << b.x);
        ScenarioRun::Options o;
        o.seconds = 2.5;
        o.watches = {"/Player.position", "/HUD/PlayerUI/LandUI/ClimbButton.active", "/Player:checkclimb.index",
                     "/Player:Actionanim.grav", "/Player:Actionanim.climb"};
        o.events = {set(0.1, "/Player.position", {b.x, 0.02, 5.9})};
        if (b.button) o.events.push_back(click(0.8, "/HUD/PlayerUI/LandUI/ClimbButton"));
        ScenarioRun r(o);
        ASSERT_EQ(r.exitCode(), 0) << r.errors();
        EXPECT_EQ(r.at(0.7, "/HUD/PlayerUI/LandUI/ClimbButton.active"), b.button);
        EXPECT_EQ(r.at(0.7, "/Player:checkclimb.index"), b.index);
        if (!b.button) continue;
        // the button's click lands on the frame after the press (frame 49); the body rises from
        // that frame on at (wallhieght + index) per second; the index drops as the detectors
        // rise past the top, so the first two frames show the starting speed
        EXPECT_EQ(r.at(0.82, "/Player:Actionanim.grav"), true);
        const float rise = (coord(r, 49.5 / 60, 1) - coord(r, 47.5 / 60, 1)) / (2.0f / 60); // frames 50 and 48
        EXPECT_NEAR(rise, b.rise, 1e-3);
        // the climb ends above the obstacle, standing on it
        EXPECT_GT(coord(r, 2.4, 1), b.top - 0.05f);
        EXPECT_GT(coord(r, 2.4, 2), 6.5f);
        // the action ends 0.7 s after it started, the rise when the climb animation began
        EXPECT_EQ(r.at(1.8, "/Player:Actionanim.grav"), false);
        EXPECT_EQ(r.at(1.8, "/Player:Actionanim.climb"), false);
    }
}

TEST(PlayerOnFoot, FallOfEightWithFiveAllowedCostsThirty) {
    ScenarioRun::Options o;
    o.seconds = 5;
    o.watches = {"/Player.position", "/Player:PlayerHealth.currentHealth", "/Player:Myplayer.fallDistance",
                 "/HUD/HealthBar:HealthBar.healthAmount"};
    // stand on the 12 m tower facing away from the view, walk off its edge onto the 4 m landing
    o.events = {set(0.1, "/Player.position", {0, 12.02, -21.5}), set(0.1, "/Player.euler", {0, 180, 0}),
                stickDown(0.8), stickTo(0.8, 0, -1), stickUp(2.2, 0, -1)};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_NEAR(coord(r, 4.5, 1), 4.0f, 0.1f);
    // measured from the last contact (the tower's edge) to the first contact of the landing
    EXPECT_NEAR(r.num(4.5, "/Player:Myplayer.fallDistance"), 8.0f, 0.05f);
    EXPECT_NEAR(r.num(4.5, "/Player:PlayerHealth.currentHealth"), 70.0f, 0.5f);
    // a hard landing does not sink into the landing: never more than 2 cm below where it comes to rest
    const float rest = coord(r, 4.5, 1);
    for (const json& f : r.frames())
        if (f["time"].get<double>() > 1.0) {
            EXPECT_GT(f["watch"]["/Player.position"][1].get<float>(), rest - 0.02f) << f["time"];
        }
    EXPECT_NEAR(r.num(4.5, "/HUD/HealthBar:HealthBar.healthAmount"), r.num(4.5, "/Player:PlayerHealth.currentHealth"), 1e-4);
}

} // namespace
