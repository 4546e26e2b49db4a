// The player's death in the sandbox: a fatal fall, the death camera, the ragdoll, the panel.
#include "../ScenarioRun.h"

#include <gtest/gtest.h>

using nlohmann::json;

namespace {

TEST(PlayerDeath, AFatalFallEndsInTheDeathCameraRagdollAndGameOverPanel) {
    ScenarioRun::Options o;
    o.seconds = 6;
    o.watches = {"/Player.position",
                 "/Player:PlayerHealth.currentHealth",
                 "/Player:Myplayer.dead",
                 "/Player/DeadCam:OrbitCamera.priority",
                 "/HUD/GameOverPanel.active",
                 "/Player/Hips:RigidBody.isKinematic",
                 "/Player/Hips.position",
                 "/Main Camera.position",
                 "/Player/DeadCam.position"};
    // walk off the 25 m tower, away from the view
    o.events = {{{"at", 0.1}, {"set", "/Player.position"}, {"value", {-20, 25.02, -21.5}}},
                {{"at", 0.1}, {"set", "/Player.euler"}, {"value", {0, 180, 0}}},
                {{"at", 0.8}, {"pointer", "down"}, {"id", 0}, {"on", "/HUD/PlayerUI/Joystick"}},
                {{"at", 0.8}, {"pointer", "move"}, {"id", 0}, {"pos", {190, 60}}},
                {{"at", 1.5}, {"pointer", "up"}, {"id", 0}, {"pos", {190, 60}}}};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_EQ(r.at(1.0, "/Player:Myplayer.dead"), false);
    EXPECT_EQ(r.at(1.0, "/HUD/GameOverPanel.active"), false);
    EXPECT_EQ(r.at(1.0, "/Player/Hips:RigidBody.isKinematic"), true); // animated while alive
    // the fall from 25 m (20 past the 5 allowed) costs 200
    EXPECT_NEAR(r.last("/Player:PlayerHealth.currentHealth").get<float>(), -100.0f, 3.0f);
    EXPECT_EQ(r.last("/Player:Myplayer.dead"), true);
    EXPECT_EQ(r.last("/Player/DeadCam:OrbitCamera.priority"), 40);
    EXPECT_EQ(r.last("/HUD/GameOverPanel.active"), true);
    EXPECT_EQ(r.last("/Player/Hips:RigidBody.isKinematic"), false);
    // the body lies on the ground, and the main camera has moved to the death camera
    EXPECT_LT(r.last("/Player/Hips.position")[1].get<float>(), 1.0f);
    const json cam = r.last("/Main Camera.position"), dead = r.last("/Player/DeadCam.position");
    ASSERT_TRUE(cam.is_array() && dead.is_array());
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(cam[i].get<float>(), dead[i].get<float>(), 0.05f);
}

} // namespace
