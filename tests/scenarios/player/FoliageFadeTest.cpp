// The third-person camera under a tree: the crown it is in, or that hides the player from it, is
// drawn see-through, and solid again once the camera has left it.
#include "../ScenarioRun.h"

#include <gtest/gtest.h>

using nlohmann::json;

TEST(FoliageFade, ACrownTheCameraIsInIsSeeThroughUntilTheCameraLeaves) {
    ScenarioRun::Options o;
    o.level = "level2";
    o.seconds = 2.5;
    o.every = 6;
    const std::string crown = "/Trees/Tree0/Crown:MeshRenderer";
    o.watches = {crown + ".transparent", crown + ".color", "/Trees/Tree1/Crown:MeshRenderer.transparent"};
    // West of the first tree looking east: the camera comes to stand in its crown.
    o.events = {json{{"at", 0.2}, {"set", "/Player.position"}, {"value", {-38.5, 0, -30}}},
                json{{"at", 0.2}, {"set", "/Player/TpsCam:OrbitCamera.xAxisValue"}, {"value", -90}},
                json{{"at", 1.5}, {"set", "/Player.position"}, {"value", {-20, 0, -10}}}};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_EQ(r.at(0.1, crown + ".transparent"), false);
    EXPECT_EQ(r.at(1.0, crown + ".transparent"), true);
    EXPECT_LT(r.at(1.0, crown + ".color")[3].get<float>(), 0.5f);
    EXPECT_EQ(r.at(1.0, "/Trees/Tree1/Crown:MeshRenderer.transparent"), false); // a tree far away
    // Away from it: solid again, with its own colour.
    EXPECT_EQ(r.last(crown + ".transparent"), false);
    EXPECT_EQ(r.last(crown + ".color"), r.at(0.1, crown + ".color"));
}
