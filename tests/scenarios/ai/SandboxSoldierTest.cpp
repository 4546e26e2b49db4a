// The patrolling soldier of the sandbox: the player walks into its view, it stops and shoots,
// follows the player who backs off, and its bullets cost health.
#include "../ScenarioRun.h"

#include <gtest/gtest.h>

using nlohmann::json;

namespace {

TEST(SandboxSoldier, NoticesThePlayerWalkingIntoViewStandsShootsAndClosesIn) {
    ScenarioRun::Options o;
    o.seconds = 9;
    o.every = 6;
    o.watches = {"/Player.position", "/Soldier.position", "/Soldier:AiAgent.currentState",
                 "/Player:PlayerHealth.currentHealth", "/Soldier/Eyes:FieldOfView.visble", "/Soldier:NavMeshAgent.speed"};
    // walk towards the soldier's beat for three seconds, wait, then back off
    o.events = {{{"at", 0.5}, {"pointer", "down"}, {"id", 0}, {"on", "/HUD/PlayerUI/Joystick"}},
                {{"at", 0.5}, {"pointer", "move"}, {"id", 0}, {"pos", {190, 700}}},
                {{"at", 3.5}, {"pointer", "up"}, {"id", 0}, {"pos", {190, 700}}},
                {{"at", 5.5}, {"pointer", "down"}, {"id", 0}, {"on", "/HUD/PlayerUI/Joystick"}},
                {{"at", 5.5}, {"pointer", "move"}, {"id", 0}, {"pos", {190, 60}}},
                {{"at", 7.0}, {"pointer", "up"}, {"id", 0}, {"pos", {190, 60}}}};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_EQ(r.at(1.0, "/Soldier:AiAgent.currentState"), 5); // patrolling
    EXPECT_EQ(r.at(1.0, "/Soldier/Eyes:FieldOfView.visble"), false);
    EXPECT_EQ(r.num(5.0, "/Soldier:AiAgent.currentState"), 4); // noticed: attacking
    EXPECT_EQ(r.num(5.0, "/Soldier:NavMeshAgent.speed"), 0);   // standing
    EXPECT_LT(r.num(5.4, "/Player:PlayerHealth.currentHealth"), 100);
    const json stood = r.at(5.4, "/Soldier.position");
    // the player backs off past the soldier's band: it walks after the player
    bool walked = false;
    for (const json& f : r.frames())
        if (f["time"].get<double>() > 5.5) walked = walked || f["watch"]["/Soldier:NavMeshAgent.speed"].get<float>() == 2.7f;
    EXPECT_TRUE(walked);
    EXPECT_LT(r.last("/Soldier.position")[2].get<float>(), stood[2].get<float>() - 2.0f);
    EXPECT_LT(r.last("/Player:PlayerHealth.currentHealth").get<float>(), r.num(5.4, "/Player:PlayerHealth.currentHealth"));
}

} // namespace
