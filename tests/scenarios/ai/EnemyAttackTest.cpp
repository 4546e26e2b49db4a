// Enemy soldiers played headless on small test levels: attack distances, sight, the player's
// death, the alarm chain, the chase and broken enemies.
#include "../ScenarioRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using nlohmann::json;

namespace {

// The enemy's gun sits in its right hand's socket once the level runs.
const std::string kGun = "/Enemy/Hips/Spine/Chest/socketRightHand/Gun";

float dist(const json& a, const json& b) {
    if (!a.is_array() || !b.is_array()) return -1;
    const float dx = a[0].get<float>() - b[0].get<float>(), dy = a[1].get<float>() - b[1].get<float>(),
                dz = a[2].get<float>() - b[2].get<float>();
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The index of the first frame at which the watched value equals v, or -1.
int firstFrame(const ScenarioRun& r, const std::string& path, const json& v) {
    const auto& f = r.frames();
    for (std::size_t i = 0; i < f.size(); ++i)
        if (f[i]["watch"].value(path, json()) == v) return int(i);
    return -1;
}

TEST(EnemyAttack, StandsWithinTheBandClosesInBeyondItAndNeverFiresOnItsFirstSightedUpdate) {
    ScenarioRun::Options o;
    o.level = "test_ai_attack";
    o.seconds = 4.5;
    o.watches = {"/Enemy.position", "/Player.position", "/Enemy:NavMeshAgent.speed", kGun + ":RaycastWeapon.isFiring",
                 "/Enemy/Eyes:FieldOfView.visble", "/Enemy:WeaponIK.weight", "/Enemy:AiAgent.currentState"};
    o.events = {{{"at", 1.0}, {"set", "/Player.position"}, {"value", {0, 0.02, 10}}},
                {{"at", 2.0}, {"set", "/Player.position"}, {"value", {0, 0.02, 10.1}}}};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    const auto& f = r.frames();
    const std::string fire = kGun + ":RaycastWeapon.isFiring";
    EXPECT_EQ(r.at(0.05, "/Enemy:AiAgent.currentState"), 4);
    // the first look of the view cone comes 0.2 s after the first frame; the attack state picks
    // the sight up at its next update and fires only from the update after that
    const int seen = firstFrame(r, "/Enemy/Eyes:FieldOfView.visble", true);
    ASSERT_GT(seen, 0);
    EXPECT_NEAR(f[seen]["time"].get<double>(), 0.2 + 1.0 / 60, 1e-4);
    EXPECT_EQ(f[seen]["watch"][fire], false);
    EXPECT_EQ(f[seen + 1]["watch"][fire], false);
    EXPECT_EQ(f[seen + 1]["watch"]["/Enemy:WeaponIK.weight"], 1);
    EXPECT_EQ(f[seen + 2]["watch"][fire], true);
    for (int i = 0; i < seen + 2; ++i) EXPECT_EQ(f[i]["watch"][fire], false) << "frame " << i;
    // entered at 8 m: it stands and fires; the player backing off to 10 m changes nothing
    const json start = r.at(0.9, "/Enemy.position");
    EXPECT_EQ(r.num(1.9, "/Enemy:NavMeshAgent.speed"), 0);
    EXPECT_EQ(r.at(1.9, "/Enemy.position"), start);
    EXPECT_EQ(r.at(1.9, fire), true);
    // at 10.1 m it walks in at 2.7 and halts as soon as it is back within 10 m
    EXPECT_EQ(r.num(2.02, "/Enemy:NavMeshAgent.speed"), 2.7f);
    EXPECT_EQ(r.last("/Enemy:NavMeshAgent.speed"), 0);
    const float endDist = dist(r.last("/Enemy.position"), r.last("/Player.position"));
    EXPECT_LE(endDist, 10.01f);
    EXPECT_GT(endDist, 9.5f); // it stopped at the band, not at 3 m
    EXPECT_EQ(r.last(fire), true);
}

TEST(EnemyAttack, SightLostStopsAimingAtOnceFiringAFrameLaterThenWalksToThePlayer) {
    ScenarioRun::Options o;
    o.level = "test_ai_attack";
    o.seconds = 4.2;
    const std::string fire = kGun + ":RaycastWeapon.isFiring";
    o.watches = {"/Enemy.position", "/Enemy:NavMeshAgent.speed", fire, "/Enemy/Eyes:FieldOfView.visble",
                 "/Enemy:WeaponIK.weight"};
    o.events = {{{"at", 1.0}, {"set", "/Blind.position"}, {"value", {0, 2, 4}}},
                {{"at", 3.5}, {"set", "/Blind.position"}, {"value", {30, 2, 30}}}};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    const auto& f = r.frames();
    int lost = -1;
    for (std::size_t i = 30; i < f.size(); ++i)
        if (f[i]["watch"]["/Enemy/Eyes:FieldOfView.visble"] == false) {
            lost = int(i);
            break;
        }
    ASSERT_GT(lost, 0);
    // the look runs after the frame's updates; the attack state's next update stops aiming at
    // once and firing one update later
    EXPECT_EQ(f[lost]["watch"]["/Enemy:WeaponIK.weight"], 1);
    EXPECT_EQ(f[lost + 1]["watch"]["/Enemy:WeaponIK.weight"], 0);
    EXPECT_EQ(f[lost + 1]["watch"][fire], true);
    EXPECT_EQ(f[lost + 2]["watch"][fire], false);
    const double tLost = f[lost]["time"].get<double>();
    // one second without sight: it walks to the player's position
    EXPECT_EQ(r.num(tLost + 0.9, "/Enemy:NavMeshAgent.speed"), 0);
    EXPECT_EQ(r.at(tLost + 0.9, "/Enemy.position"), r.at(tLost, "/Enemy.position"));
    EXPECT_EQ(r.num(tLost + 1.1, "/Enemy:NavMeshAgent.speed"), 2.7f);
    EXPECT_GT(r.at(3.4, "/Enemy.position")[2].get<float>(), 1.0f);
    // sight returns: aiming again, then firing
    EXPECT_EQ(r.last("/Enemy/Eyes:FieldOfView.visble"), true);
    EXPECT_EQ(r.last("/Enemy:WeaponIK.weight"), 1);
    EXPECT_EQ(r.last(fire), true);
}

TEST(EnemyAttack, ThePlayersDeathStopsFireAndIdlesTheEnemyInTheSameFrame) {
    ScenarioRun::Options o;
    o.level = "test_ai_attack";
    o.seconds = 1.5;
    const std::string fire = kGun + ":RaycastWeapon.isFiring";
    o.watches = {"/Player:Myplayer.dead", fire, "/Enemy:AiAgent.currentState", "/Enemy:NavMeshAgent.speed",
                 "/Enemy:WeaponIK.weight"};
    o.events = {{{"at", 1.0}, {"call", "/Player:PlayerHealth.TakeDamage"}, {"args", {500}}}};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_EQ(r.at(0.9, fire), true);
    const int dead = firstFrame(r, "/Player:Myplayer.dead", true);
    ASSERT_GT(dead, 0);
    const json& w = r.frames()[dead]["watch"];
    EXPECT_EQ(w[fire], false);
    EXPECT_EQ(w["/Enemy:AiAgent.currentState"], 2);
    EXPECT_EQ(r.last("/Enemy:NavMeshAgent.speed"), 0);
    EXPECT_EQ(r.last("/Enemy:WeaponIK.weight"), 0);
    EXPECT_EQ(r.last(fire), false);
}

TEST(EnemyReload, TheLastShotStartsOneReloadAndOnlyAttachingTheMagazineRefillsTheGun) {
    ScenarioRun::Options o;
    o.level = "test_ai_attack";
    o.seconds = 5.5;
    o.watches = {kGun + ":RaycastWeapon.ammoCount", "/Enemy:AiReload.relod", "/Enemy:AiReload.magazineHand",
                 kGun + "/Magazine.active", "/Enemy:WeaponIK.weight"};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    const auto& f = r.frames();
    const std::string ammo = kGun + ":RaycastWeapon.ammoCount";
    const int empty = firstFrame(r, ammo, 0);
    ASSERT_GT(empty, 0);
    // the empty-gun check runs in the frame of the last shot or the next
    const int reload = firstFrame(r, "/Enemy:AiReload.relod", 1);
    ASSERT_GE(reload, empty);
    EXPECT_LE(reload, empty + 1);
    EXPECT_EQ(f[reload]["watch"]["/Enemy:WeaponIK.weight"], 0);
    int refilled = -1, inHand = -1;
    for (std::size_t i = reload; i < f.size() && refilled < 0; ++i) {
        const json& w = f[i]["watch"];
        if (inHand < 0 && !w["/Enemy:AiReload.magazineHand"].is_null()) inHand = int(i);
        if (w[ammo] != 0) refilled = int(i);
        else EXPECT_EQ(w["/Enemy:AiReload.relod"], 1) << "one reload runs until the gun is full";
    }
    ASSERT_GT(inHand, reload);  // the magazine went to the hand first...
    ASSERT_GT(refilled, inHand); // ...and the gun was refilled only after that
    EXPECT_EQ(f[inHand]["watch"][kGun + "/Magazine.active"], false); // the gun's own one is hidden meanwhile
    const json& at = f[refilled]["watch"];
    EXPECT_EQ(at[ammo], 12);
    EXPECT_TRUE(at["/Enemy:AiReload.magazineHand"].is_null());
    EXPECT_EQ(at[kGun + "/Magazine.active"], true);
    EXPECT_EQ(at["/Enemy:AiReload.relod"], 0);
    EXPECT_EQ(at["/Enemy:WeaponIK.weight"], 1);
}

TEST(EnemyAlarm, TravelsOneColleaguePerFrameAndAPatrollingColleagueAttacksAtOnce) {
    ScenarioRun::Options o;
    o.level = "test_ai_chain";
    o.seconds = 0.7;
    o.watches = {"/E1:AiAgent.Attacked", "/E2:AiAgent.Attacked", "/E3:AiAgent.Attacked", "/E2:AiAgent.currentState"};
    o.events = {{{"at", 0.5}, {"call", "/E1:AiHealth.TakeDamage"}, {"args", {10}}}};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    const int f1 = firstFrame(r, "/E1:AiAgent.Attacked", true);
    ASSERT_GT(f1, 0);
    EXPECT_EQ(firstFrame(r, "/E2:AiAgent.Attacked", true), f1 + 1);
    EXPECT_EQ(firstFrame(r, "/E3:AiAgent.Attacked", true), f1 + 2);
    EXPECT_EQ(r.frames()[f1]["watch"]["/E2:AiAgent.currentState"], 5);     // still patrolling
    EXPECT_EQ(r.frames()[f1 + 1]["watch"]["/E2:AiAgent.currentState"], 4); // attacks in the frame it is told
}

TEST(EnemyBadInput, BrokenEnemiesStandIdleWithOneLineEach) {
    ScenarioRun::Options o;
    o.level = "test_ai_badinput";
    o.seconds = 2;
    o.every = 60;
    o.watches = {"/NoConfig:AiAgent.currentState", "/BadConfig:AiAgent.currentState", "/OffMesh:AiAgent.currentState",
                 "/OffPatrol:AiAgent.currentState", "/NoGun:AiAgent.currentState"};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    for (const auto& w : o.watches) EXPECT_EQ(r.last(w), 2) << w;
    const auto logs = r.logs();
    for (const char* name : {"/NoConfig", "/BadConfig", "/OffMesh", "/OffPatrol", "/NoGun"}) {
        const auto n = std::count_if(logs.begin(), logs.end(), [&](const std::string& l) {
            return l.rfind(std::string("AiAgent ") + name + ":", 0) == 0;
        });
        EXPECT_EQ(n, 1) << name;
    }
    auto has = [&](const std::string& s) {
        return std::any_of(logs.begin(), logs.end(), [&](const std::string& l) { return l.find(s) != std::string::npos; });
    };
    EXPECT_TRUE(has("/NoConfig: no config asset"));
    EXPECT_TRUE(has("ai/missing.json"));
    EXPECT_TRUE(has("/OffMesh: no navigation mesh under it"));
    EXPECT_TRUE(has("/OffPatrol: roam1 is off the navigation mesh"));
    EXPECT_TRUE(has("/NoGun: no gun"));
    EXPECT_LT(logs.size(), 12u); // nothing repeats every frame
}

} // namespace
