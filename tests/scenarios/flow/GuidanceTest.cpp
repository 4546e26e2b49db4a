// The way to the goal on the HUD: the objective line counts the soldiers down and then names
// the goal, and the minimap's arrow points at a goal beyond the map from the player's heading,
// going away once the goal's own marker is on the map.
#include "../ScenarioRun.h"

#include <gtest/gtest.h>

using nlohmann::json;

namespace {

const char* kLine = "/HUD/ObjectiveLine:Text.text";
const char* kShowing = "/HUD/Minimap/GoalArrow:MinimapGoalArrow.showing";
const char* kBearing = "/HUD/Minimap/GoalArrow:MinimapGoalArrow.bearing";

json set(double at, const char* path, json value) { return {{"at", at}, {"set", path}, {"value", value}}; }

TEST(Guidance, TheObjectiveLineCountsDownThenNamesTheGoalAndTheArrowPointsAtIt) {
    ScenarioRun::Options o;
    o.level = "level2"; // the goal at the north gate, 80 m north of the start
    o.seconds = 2;
    o.every = 15;
    o.watches = {kLine, kShowing, kBearing, "/HUD/Minimap/GoalArrow/Picture.active"};
    o.events = json::array({set(0.5, "/Player.euler", {0, 90, 0}), set(0.5, "/Player/TpsCam:OrbitCamera.xAxisValue", 90),
                            set(1.0, "/Goal:CheckWin.Deadenemy", 3), set(1.5, "/Goal:CheckWin.Deadenemy", 5),
                            set(1.5, "/Player.position", {0, 0, 40})});
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_EQ(r.at(0.25, kLine), "Defeat the soldiers: 5 left");
    // Facing north the goal is straight up the map; turned east it lies to the left.
    EXPECT_EQ(r.at(0.25, kShowing), true);
    EXPECT_EQ(r.at(0.25, "/HUD/Minimap/GoalArrow/Picture.active"), true);
    EXPECT_NEAR(r.num(0.25, kBearing), 0.0f, 2.0f);
    EXPECT_NEAR(r.num(0.75, kBearing), -90.0f, 2.0f);
    EXPECT_EQ(r.at(1.25, kLine), "Defeat the soldiers: 2 left");
    // All down and the goal a few metres ahead: the line names it and the arrow goes.
    EXPECT_EQ(r.last(kLine), "Reach the green goal at the north gate");
    EXPECT_EQ(r.last(kShowing), false);
    EXPECT_EQ(r.last("/HUD/Minimap/GoalArrow/Picture.active"), false);
}

TEST(Guidance, ADrivingLevelNamesItsFinish) {
    ScenarioRun::Options o;
    o.level = "level5";
    o.seconds = 0.5;
    o.every = 15;
    o.watches = {kLine};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_EQ(r.last(kLine), "Drive to the chequered finish in the town square");
}

} // namespace
