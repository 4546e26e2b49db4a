// Footstep sets follow the ground in the sandbox: the concrete yard, the lake's painted terrain
// (grass, a rock outcrop) and the wooden pier.
#include "../ScenarioRun.h"

#include <gtest/gtest.h>

using nlohmann::json;

namespace {

json set(double at, const std::string& path, json value) { return {{"at", at}, {"set", path}, {"value", value}}; }

TEST(FootSteps, SetsFollowTheYardTheTerrainLayersAndThePier) {
    ScenarioRun::Options o;
    o.seconds = 5.5;
    o.every = 3;
    o.watches = {"/Player.position", "/Player:FootStepSwapper.currentLayer", "/Player:Myplayer.FootstepClip",
                 "/Player:Myplayer.LandClip"};
    // East along z = 20 from the yard over grass onto the outcrop; then east along the pier.
    o.events = {set(0.1, "/Player.position", json::array({96, 0.05, 20})), set(0.1, "/Player.euler", json::array({0, 90, 0})),
                {{"at", 0.5}, {"pointer", "down"}, {"id", 0}, {"on", "/HUD/PlayerUI/Joystick"}},
                {{"at", 0.5}, {"pointer", "move"}, {"id", 0}, {"pos", {320, 190}}},
                set(3.0, "/Player.position", json::array({103, 0.05, 0})), set(3.0, "/Player.euler", json::array({0, 90, 0}))};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_EQ(r.at(1.0, "/Player:FootStepSwapper.currentLayer"), "Concrete"); // x = 99.4, the yard
    EXPECT_EQ(r.at(1.3, "/Player:FootStepSwapper.currentLayer"), "Grass");
    EXPECT_EQ(r.at(1.3, "/Player:Myplayer.FootstepClip"), json::array({"footstep_grass", "footstep_grass", "footstep_grass_b"}));
    EXPECT_EQ(r.at(1.3, "/Player:Myplayer.LandClip"), "land_soft");
    EXPECT_EQ(r.at(2.8, "/Player:FootStepSwapper.currentLayer"), "Rock");
    EXPECT_EQ(r.at(2.8, "/Player:Myplayer.FootstepClip"), json::array({"footstep_rock", "footstep_rock", "footstep_rock_b"}));
    // On the pier's deck.
    EXPECT_EQ(r.last("/Player:FootStepSwapper.currentLayer"), "Wood");
    EXPECT_EQ(r.last("/Player:Myplayer.LandClip"), "land_wood");
    EXPECT_GT(r.last("/Player.position")[1].get<float>(), 0.2f);
}

} // namespace
