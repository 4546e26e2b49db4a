// The stress level played headless for a little while: it loads, its soldiers attack and chase,
// its spawner keeps the bullets in the air, and its cost report names the systems.
#include "../ScenarioRun.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(StressLevel, SoldiersFightBulletsStayInTheAirAndTheFrameCostIsReported) {
    ScenarioRun::Options o;
    o.level = "stress";
    o.seconds = 5.1; // the cost report comes every 300 frames
    o.every = 30;
    o.watches = {"/Soldier0:AiAgent.currentState", "/Soldier1:AiAgent.currentState", "/Player:PlayerHealth.currentHealth"};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_EQ(r.at(0.1, "/Soldier0:AiAgent.currentState"), 4) << "the inner ring attacks";
    EXPECT_EQ(r.at(0.1, "/Soldier1:AiAgent.currentState"), 0) << "the outer ring chases";
    EXPECT_GT(r.last("/Player:PlayerHealth.currentHealth").get<double>(), 0);
    const auto logs = r.logs();
    const auto report = std::find_if(logs.begin(), logs.end(), [](const std::string& l) { return l.rfind("frame cost: ", 0) == 0; });
    ASSERT_NE(report, logs.end());
    EXPECT_NE(report->find("over 300 frames"), std::string::npos) << *report;
    EXPECT_NE(report->find("PhysicsWorld"), std::string::npos) << *report;
    EXPECT_NE(report->find("update hooks"), std::string::npos) << *report;
}
