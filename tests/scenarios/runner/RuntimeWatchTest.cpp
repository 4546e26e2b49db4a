// State the runner can watch beside the described fields, and the enemy states' trace lines.
#include "../ScenarioRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using nlohmann::json;

namespace {

// Spliced before ":RaycastWeapon.bullets" both when the watch is requested and when a frame's
// values are looked up, so both places build the same key.
const std::string kGun = "/Enemy/Hips/Spine/Chest/socketRightHand/Gun";

// Expects an array of at least three numbers and ignores the rest: [3, 0, 4] gives 5. A null has
// no elements to read, so callers make sure a value is there first.
float length(const json& v) {
    return std::sqrt(v[0].get<float>() * v[0].get<float>() + v[1].get<float>() * v[1].get<float>() + v[2].get<float>() * v[2].get<float>());
}

TEST(RuntimeWatch, APatrollingSoldiersAgentShowsItsDestinationPathVelocityAndWhatIsLeft) {
    ScenarioRun::Options o;
    o.level = "sandbox";
    o.seconds = 2;
    o.every = 30;
    o.watches = {"/Soldier:NavMeshAgent.destination", "/Soldier:NavMeshAgent.pathStatus", "/Soldier:NavMeshAgent.velocity",
                 "/Soldier:NavMeshAgent.velocity.y", "/Soldier:NavMeshAgent.remainingDistance", "/Soldier:NavMeshAgent.speed",
                 "/SoldierRoamB.position", "/Soldier:MeshSockets.sockets"};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    const json dest = r.last("/Soldier:NavMeshAgent.destination"), roam = r.last("/SoldierRoamB.position"); // it walks to B first
    // Only x and z are compared, with 0.3 of slack on each axis, so a height difference between
    // the destination and the marker does not matter.
    EXPECT_NEAR(dest[0].get<float>(), roam[0].get<float>(), 0.3f);
    EXPECT_NEAR(dest[2].get<float>(), roam[2].get<float>(), 0.3f);
    EXPECT_EQ(r.last("/Soldier:NavMeshAgent.pathStatus"), "complete");
    // Holds only while the soldier walks at full speed, so the run has to end before he slows down
    // or stops at B.
    EXPECT_NEAR(length(r.last("/Soldier:NavMeshAgent.velocity")), r.last("/Soldier:NavMeshAgent.speed").get<float>(), 0.05f);
    EXPECT_EQ(r.last("/Soldier:NavMeshAgent.velocity.y"), 0);
    // The distance shrinks only while he keeps heading for one point; a new destination between
    // the two reads could make it grow.
    EXPECT_LT(r.num(2.0, "/Soldier:NavMeshAgent.remainingDistance"), r.num(1.0, "/Soldier:NavMeshAgent.remainingDistance"));
    const json sockets = r.last("/Soldier:MeshSockets.sockets");
    // The slot is listed under its name with a null value. The const lookup needs the key to be
    // present, so an empty slot differs from one left out.
    EXPECT_TRUE(sockets["Spine"].is_null()); // the soldier carries no back socket
    EXPECT_EQ(sockets["RightHand"], "/Soldier/Hips/Spine/Chest/socketRightHand");
}

TEST(RuntimeWatch, ABodysVelocitiesAndAShootingSoldiersAimPointAndBullets) {
    ScenarioRun::Options o;
    o.level = "test_ai_attack";
    o.seconds = 1.0;
    o.watches = {"/Enemy:AiWeapons.aimPoint", "/Player.position", kGun + ":RaycastWeapon.bullets", "/Enemy:AiWeapons.inaccuracy",
                 "/Enemy:WeaponIK.targetOffset", "/Enemy/Hips:RigidBody.velocity", "/Enemy/Hips:RigidBody.angularVelocity"};
    // The blow at 0.6 splits the run: reads at 0.5 see a living, aiming soldier, reads at 0.65 see
    // the ragdoll.
    o.events = {{{"at", 0.6}, {"call", "/Enemy:AiHealth.TakeDamage"}, {"args", {500}}}};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    // the aim point is the player's point raised by the aim offset, within the soldier's spread
    const json aim = r.at(0.5, "/Enemy:AiWeapons.aimPoint"), player = r.at(0.5, "/Player.position"), off = r.at(0.5, "/Enemy:WeaponIK.targetOffset");
    ASSERT_TRUE(aim.is_array());
    // Added axis by axis: a player at [1, 0, 2] with an offset of [0, 1.5, 0] gives [1, 1.5, 2].
    const json wanted = {player[0].get<float>() + off[0].get<float>(), player[1].get<float>() + off[1].get<float>(),
                         player[2].get<float>() + off[2].get<float>()};
    const json miss = {aim[0].get<float>() - wanted[0].get<float>(), aim[1].get<float>() - wanted[1].get<float>(),
                       aim[2].get<float>() - wanted[2].get<float>()};
    // The inaccuracy is taken as the largest distance the aim may stray in any direction; the
    // extra 1e-4 absorbs float rounding from the sums above.
    EXPECT_LE(length(miss), r.at(0.5, "/Enemy:AiWeapons.inaccuracy").get<float>() + 1e-4f);
    // live bullets: each with where it left, how fast, and a flight time that grows
    bool seen = false;
    for (const json& f : r.frames()) {
        const json& b = f["watch"][kGun + ":RaycastWeapon.bullets"];
        // Frames with no bullet in flight are skipped, so `seen` is what keeps the loop from
        // passing without having checked one.
        if (!b.is_array() || b.empty()) continue;
        seen = true;
        for (const json& one : b) {
            EXPECT_EQ(one["start"].size(), 3u);
            EXPECT_GT(length(one["velocity"]), 10.0f);
            EXPECT_GE(one["time"].get<float>(), 0.0f);
        }
    }
    EXPECT_TRUE(seen);
    // shot dead, the ragdoll's hips move
    EXPECT_EQ(r.at(0.5, "/Enemy/Hips:RigidBody.velocity"), json::array({0, 0, 0})); // kinematic while alive
    EXPECT_GT(length(r.at(0.65, "/Enemy/Hips:RigidBody.velocity")), 0.01f);
    EXPECT_TRUE(r.at(0.65, "/Enemy/Hips:RigidBody.angularVelocity").is_array());
}

TEST(RuntimeWatch, TheStateMembersCannotBeSetAndTheirElementsAreChecked) {
    // Each bad argument must end the run with exit code 2 and a message that quotes the wrong
    // name.
    for (const auto& [extra, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--watch", "/Soldier:RigidBody.velocity.q"}, "'q' is not an element of 'velocity'"},
             {{"--watch", "/Soldier:NavMeshAgent.pathStatus.x"}, "'x' is not an element of 'pathStatus'"},
             {{"--trace", "AiNoSuchState"}, "unknown behaviour type 'AiNoSuchState'"}}) {
        ScenarioRun::Options o;
        o.seconds = 0.1;
        o.extraArgs = extra;
        ScenarioRun r(o);
        EXPECT_EQ(r.exitCode(), 2);
        EXPECT_NE(r.errors().find(message), std::string::npos) << r.errors();
    }
    ScenarioRun::Options o;
    o.seconds = 0.1;
    // Here the arguments are well formed and the refusal concerns the event, so only the message
    // is checked, not the exit code.
    o.events = {{{"at", 0.05}, {"set", "/Soldier:NavMeshAgent.velocity"}, {"value", {1, 0, 0}}}};
    ScenarioRun r(o);
    EXPECT_NE(r.errors().find("cannot be set"), std::string::npos) << r.errors();
}

TEST(RuntimeWatch, TracedEnemyStatesLogTheirEnterUpdateAndExitCalls) {
    ScenarioRun::Options o;
    o.level = "sandbox";
    o.seconds = 0.5;
    // At 60 steps a second, death at 0.3 leaves about 18 patrol updates, comfortably above the 10
    // asked for below.
    o.events = {{{"at", 0.3}, {"call", "/Soldier:AiHealth.TakeDamage"}, {"args", {500}}}};
    o.extraArgs = {"--trace", "AiPetrolState", "--trace", "AiDeathState"};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    const auto logs = r.logs();
    // Matches whole lines, so a line with any extra text would not be counted.
    auto count = [&](const std::string& line) { return std::count(logs.begin(), logs.end(), line); };
    EXPECT_EQ(count("trace: Enter AiPetrolState on /Soldier"), 1);
    EXPECT_GT(count("trace: Update AiPetrolState on /Soldier"), 10);
    EXPECT_EQ(count("trace: Exit AiPetrolState on /Soldier"), 1);
    EXPECT_EQ(count("trace: Enter AiDeathState on /Soldier"), 1);
    // the Exit comes before the next state's Enter
    const auto exitAt = std::find(logs.begin(), logs.end(), "trace: Exit AiPetrolState on /Soldier");
    const auto enterAt = std::find(logs.begin(), logs.end(), "trace: Enter AiDeathState on /Soldier");
    // A missing line would make its iterator end(). The counts above already require both lines,
    // so this compares two real positions.
    EXPECT_LT(exitAt, enterAt);
}

} // namespace
