// The training yard teaches one action at a time: its demo passes every lesson in order and then
// wins, and a player who skips an action finds its prompt still waiting, however long.
#include "../ScenarioRun.h"

#include <gtest/gtest.h>

#include <string>

using nlohmann::json;

namespace {

const char* kCurrent = "/Training:TrainingCourse.current";
const char* kPrompt = "/HUD/TrainingPanel/Text:Text.text";

TEST(TrainingYard, TheDemoPassesEveryLessonInOrderAndWins) {
    ScenarioRun::Options o;
    o.level = "level1";
    o.seconds = 40;
    o.every = 10;
    o.watches = {kCurrent, "/Training:TrainingCourse.finished", "/HUD/TrainingPanel.active", "/HUD/WinPanel.active"};
    o.extraArgs = {"--script", std::string(STRIKELINE_SOURCE_DIR) + "/data/demos/level1.json"};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    // The lesson shown only ever moves on, one at a time, from the first to past the last.
    int shown = 0, last = -1;
    for (const json& f : r.frames()) {
        const int now = f["watch"][kCurrent].get<int>();
        EXPECT_GE(now, last);
        EXPECT_LE(now - std::max(last, 0), 2) << "at " << f["time"]; // no lesson passed over unseen
        if (now != last) ++shown;
        last = now;
    }
    EXPECT_GE(shown, 10);
    EXPECT_EQ(r.last("/Training:TrainingCourse.finished"), true);
    EXPECT_EQ(r.last("/HUD/TrainingPanel.active"), false);
    EXPECT_EQ(r.last("/HUD/WinPanel.active"), true);
}

TEST(TrainingYard, ASkippedActionKeepsItsPromptWaiting) {
    ScenarioRun::Options o;
    o.level = "level1";
    o.seconds = 12;
    o.every = 30;
    o.watches = {kCurrent, kPrompt, "/Training/Jump:TrainingStep.active", "/Training/Jump:TrainingStep.done"};
    // Walk and look around, then walk on to the wall without ever jumping.
    o.events = json::array({{{"at", 0.5}, {"key", "W"}, {"down", true}},
                            {{"at", 1.5}, {"key", "W"}, {"down", false}},
                            {{"at", 2.0}, {"set", "/Player/TpsCam:OrbitCamera.xAxisValue"}, {"value", 60}},
                            {{"at", 2.5}, {"set", "/Player/TpsCam:OrbitCamera.xAxisValue"}, {"value", 0}},
                            {{"at", 3.0}, {"key", "W"}, {"down", true}},
                            {{"at", 5.0}, {"key", "W"}, {"down", false}}});
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_EQ(r.at(0.5, kCurrent), 0); // walking first
    EXPECT_EQ(r.last(kCurrent), 2);     // walked and looked; the jump still to do
    EXPECT_EQ(r.last("/Training/Jump:TrainingStep.active"), true);
    EXPECT_EQ(r.last("/Training/Jump:TrainingStep.done"), false);
    const std::string prompt = r.last(kPrompt).get<std::string>();
    EXPECT_EQ(prompt.rfind("Jump\n", 0), 0u) << prompt;
    // It names the touch control and the desktop keys bound to the action.
    EXPECT_NE(prompt.find("JUMP"), std::string::npos) << prompt;
    EXPECT_NE(prompt.find("desktop: J or Space"), std::string::npos) << prompt;
}

} // namespace
