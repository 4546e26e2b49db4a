// Patrol, takedown, hide and death of enemy soldiers on small test levels.
#include "../ScenarioRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using nlohmann::json;

namespace {

// Path of the gun in a soldier's right hand. It names no component, so callers append one, as in
// gunOf("Walker") + ":RaycastWeapon.isFiring".
std::string gunOf(const std::string& enemy) {
    return "/" + enemy + "/Hips/Spine/Chest/socketRightHand/Gun";
}

// Index of the first recorded frame at or after from whose watched value equals v, or -1 when none
// does. A path absent from a frame reads as null, so a search for null would also match frames
// that lack it.
int firstFrame(const ScenarioRun& r, const std::string& path, const json& v, int from = 0) {
    const auto& f = r.frames();
    for (std::size_t i = from; i < f.size(); ++i)
        if (f[i]["watch"].value(path, json()) == v) return int(i);
    return -1;
}

TEST(EnemyPatrol, AttacksOnAShotWithinTenMetresOnceSeenAndStopsForGoodWhenTakenDown) {
    ScenarioRun::Options o;
    o.level = "test_ai_patrol";
    o.seconds = 5;
    o.watches = {"/Near:AiAgent.currentState", "/Far:AiAgent.currentState", "/Glimpse:AiAgent.currentState",
                 "/Glimpse/Eyes:FieldOfView.player", "/Walker:AiAgent.currentState", "/Walker:AiAgent.roamPosition",
                 "/Walker:NavMeshAgent.speed", "/Walker:WeaponIK.weight", "/Walker:AiAgent.stealthattacked",
                 "/HUD/PlayerUI/FireButton:MyButton.buttonPressed", gunOf("Walker") + ":RaycastWeapon.isFiring"};
    // Shot and takedown share the time 1.0, so the one index pressed serves for Near and Walker
    // alike.
    o.events = {{{"at", 1.0}, {"set", "/HUD/PlayerUI/FireButton:MyButton.buttonPressed"}, {"value", true}},
                {{"at", 1.0}, {"call", "/Walker/StealthZone:AIStealthAttacked.Attacked"}, {"args", json::array()}}};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    const auto& f = r.frames();
    // the shot: 9.9 m away attacks in the frame the button is held, 10 m away does not
    const int pressed = firstFrame(r, "/HUD/PlayerUI/FireButton:MyButton.buttonPressed", true);
    ASSERT_GT(pressed, 0);
    // States are compared as plain numbers: 5 is patrolling, 4 attacking, and in the takedown
    // checks 2 is idle. The index pressed - 1 is valid because the assertion above rules out both
    // -1 and 0.
    EXPECT_EQ(f[pressed - 1]["watch"]["/Near:AiAgent.currentState"], 5);
    EXPECT_EQ(f[pressed]["watch"]["/Near:AiAgent.currentState"], 4);
    EXPECT_EQ(r.last("/Far:AiAgent.currentState"), 5);
    // one glimpse is enough: the frame after the view cone first saw the player
    const int seen = firstFrame(r, "/Glimpse/Eyes:FieldOfView.player", "/Player");
    ASSERT_GT(seen, 0);
    // In the frame where the cone first reports the player the soldier still patrols; the change
    // shows one recorded frame later. The sighting must therefore come before the last frame, or
    // seen + 1 would run past the end.
    EXPECT_EQ(f[seen]["watch"]["/Glimpse:AiAgent.currentState"], 5);
    EXPECT_EQ(f[seen + 1]["watch"]["/Glimpse:AiAgent.currentState"], 4);
    // the takedown: idle at once, no speed, no aim, no fire, and the patrol point never changes again
    const json& w = f[pressed]["watch"];
    EXPECT_EQ(w["/Walker:AiAgent.currentState"], 2);
    EXPECT_EQ(w["/Walker:NavMeshAgent.speed"], 0);
    EXPECT_EQ(w["/Walker:WeaponIK.weight"], 0);
    EXPECT_EQ(w["/Walker:AiAgent.stealthattacked"], true);
    EXPECT_EQ(w[gunOf("Walker") + ":RaycastWeapon.isFiring"], false);
    const json point = w["/Walker:AiAgent.roamPosition"];
    for (std::size_t i = pressed; i < f.size(); ++i) EXPECT_EQ(f[i]["watch"]["/Walker:AiAgent.roamPosition"], point);
    EXPECT_EQ(r.last("/Walker:AiAgent.currentState"), 2);
}

// Set-up shared by both hide tests. The fire path is a member so that the watch list and the
// checks use the same key.
struct HideRun {
    std::string fire = gunOf("Hider") + ":RaycastWeapon.isFiring";
    ScenarioRun run(double seconds, nlohmann::json events) {
        ScenarioRun::Options o;
        o.level = "test_ai_hide";
        o.seconds = seconds;
        o.every = 3;
        o.watches = {"/Hider:AiAgent.currentState", fire, "/Hider.position"};
        o.events = std::move(events);
        return ScenarioRun(o);
    }
};

TEST(EnemyHide, CrouchesThreeStandsThreeCrouchesTwoStandsThreeBehindCover) {
    HideRun h;
    // The phases add up to 3 + 3 + 2 + 3 = 11 s after arrival, so 13.5 s leaves the soldier about
    // 2.5 s to get to its cover.
    ScenarioRun r = h.run(13.5, json::array());
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    const auto& f = r.frames();
    // reached: standing on the cover point
    int reached = -1;
    // Arrival is judged by z alone, as the first frame within 0.0001 of 3. It has to be the first,
    // since the phase times are measured from it.
    for (std::size_t i = 0; i < f.size(); ++i)
        if (std::abs(f[i]["watch"]["/Hider.position"][2].get<float>() - 3.0f) < 1e-4f) {
            reached = int(i);
            break;
        }
    ASSERT_GT(reached, 0);
    const double t0 = f[reached]["time"].get<double>();
    // the phases switch when firing starts and stops
    std::vector<double> switches;
    // Starting from false makes the even entries of switches starts of firing and the odd ones
    // stops: 3.0 start, 6.0 stop, 8.0 start, 11.0 stop. Each entry is the time of the first
    // recorded frame with the new value, a delay the 0.1 s tolerance has to absorb.
    bool firing = false;
    for (std::size_t i = reached; i < f.size(); ++i) {
        const bool now = f[i]["watch"][h.fire].get<bool>();
        if (now != firing) switches.push_back(f[i]["time"].get<double>() - t0);
        firing = now;
    }
    ASSERT_GE(switches.size(), 3u);
    EXPECT_NEAR(switches[0], 3.0, 0.1);  // first crouch: 3 s
    EXPECT_NEAR(switches[1], 6.0, 0.1);  // standing and firing: 3 s
    EXPECT_NEAR(switches[2], 8.0, 0.1);  // crouch: 2 s
    // Asserted apart from the first three, so those are still judged when the fourth switch never
    // comes.
    ASSERT_GE(switches.size(), 4u);
    EXPECT_NEAR(switches[3], 11.0, 0.1); // standing: 3 s
    EXPECT_EQ(r.last("/Hider:AiAgent.currentState"), 6);
    const auto logs = r.logs();
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "enteredhide"), 1);
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                            [](const std::string& l) { return l.find("cover point /CoverWithoutCollider has no collider") == 0; }),
              1);
}

TEST(EnemyHide, LeavesCoverWhenThePlayerComesCloseOrStaysOutOfSightFiveSeconds) {
    HideRun h;
    // the player walks up to 4 m of the cover at 5 s
    ScenarioRun close = h.run(5.5, {{{"at", 5.0}, {"set", "/Player.position"}, {"value", {0, 0.02, 7}}}});
    ASSERT_EQ(close.exitCode(), 0) << close.errors();
    // The cover point is at z 3, so the player at z 7 is 4 m off. The readings at 4.9 and 5.1
    // bracket the move at 5.0.
    EXPECT_EQ(close.at(4.9, "/Hider:AiAgent.currentState"), 6);
    EXPECT_EQ(close.at(5.1, "/Hider:AiAgent.currentState"), 4);
    const auto logs = close.logs();
    EXPECT_NE(std::find(logs.begin(), logs.end(), "change to attack"), logs.end());
    // the player steps out of the sensor's wedge at 3 s: five seconds later it attacks
    ScenarioRun away = h.run(9.0, {{{"at", 3.0}, {"set", "/Player.position"}, {"value", {8, 0.02, 9}}}});
    ASSERT_EQ(away.exitCode(), 0) << away.errors();
    // From the cover the player is now 8 m aside and 6 m along z, 10 m in all, so closeness does
    // not end the hiding here. The move at 3.0 plus 5 s gives 8.0, which the readings at 7.8 and
    // 8.2 bracket.
    EXPECT_EQ(away.at(7.8, "/Hider:AiAgent.currentState"), 6);
    EXPECT_EQ(away.at(8.2, "/Hider:AiAgent.currentState"), 4);
}

TEST(EnemyDeath, CountsOnceUnderManyHitsDropsTwiceLeavesItsGunAndIsGoneFiveSecondsLater) {
    ScenarioRun::Options o;
    o.level = "test_ai_death";
    // Victim dies at 0.5 and is due to go at 5.5, so 5.8 s covers its removal. Untouched dies at
    // 1.0, and the run ends before its five seconds are up.
    o.seconds = 5.8;
    o.every = 1;
    o.watches = {"/Goal:CheckWin.Deadenemy", "/Victim:AiAgent.currentState", "/Victim/Hips:RigidBody.isKinematic",
                 "/Victim/Hips.position", "/Untouched/Hips.position", "/Drop.active", "/Drop[1].active",
                 "/Gun:RaycastWeapon.ammoCount", "/Gun:RigidBody.isKinematic", "/Victim.active",
                 "/Victim:AiAgent.Died", "/Victim:AiAgent.stop"};
    o.events = {{{"at", 0.5}, {"call", "/Victim:AiHealth.TakeDamage"}, {"args", {150}}},
                {{"at", 0.6}, {"call", "/Victim:AiHealth.TakeDamage"}, {"args", {10}}},
                {{"at", 0.7}, {"call", "/Victim:AiHealth.TakeDamage"}, {"args", {10}}},
                {{"at", 0.8}, {"call", "/Victim:AiHealth.TakeDamage"}, {"args", {10}}},
                {{"at", 1.0}, {"call", "/Untouched:AiAgent.DeathBY"}, {"args", json::array()}}};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_EQ(r.at(0.45, "/Goal:CheckWin.Deadenemy"), 0);
    EXPECT_EQ(r.at(0.52, "/Goal:CheckWin.Deadenemy"), 1);
    EXPECT_EQ(r.at(0.95, "/Goal:CheckWin.Deadenemy"), 1); // three more hits, still one
    EXPECT_EQ(r.at(1.02, "/Goal:CheckWin.Deadenemy"), 2);
    EXPECT_EQ(r.at(0.52, "/Victim:AiAgent.currentState"), 1);
    EXPECT_EQ(r.at(0.45, "/Victim:AiAgent.Died"), false);
    EXPECT_EQ(r.at(0.52, "/Victim:AiAgent.Died"), true); // a car's recovery leaves a dead body down
    EXPECT_EQ(r.at(0.52, "/Victim:AiAgent.stop"), true);
    EXPECT_EQ(r.at(0.52, "/Victim/Hips:RigidBody.isKinematic"), false);
    EXPECT_EQ(r.at(0.52, "/Drop.active"), true);
    EXPECT_EQ(r.at(0.52, "/Drop[1].active"), true);
    // the gun fell with what was left in it
    EXPECT_EQ(r.at(0.52, "/Gun:RaycastWeapon.ammoCount"), 12);
    // The gun is watched as /Gun at the top level, not under the hand, so these readings also show
    // that it has left the body.
    EXPECT_EQ(r.at(0.52, "/Gun:RigidBody.isKinematic"), false);
    // the killing hit came along +z: the hips go that way; DeathBY without a hit pushes straight up
    const json v0 = r.at(0.49, "/Victim/Hips.position"), v1 = r.at(0.75, "/Victim/Hips.position");
    EXPECT_GT(v1[2].get<float>() - v0[2].get<float>(), 0.1f);
    const json u0 = r.at(0.97, "/Untouched/Hips.position"), u1 = r.at(1.1, "/Untouched/Hips.position");
    float top = -1e9f; // the joints share the push out over the body, so the hips rise only briefly
    // Takes the highest hips position in a short window around the push at 1.0. With no frame in
    // the window top stays at -1e9 and the check below fails.
    for (const json& fr : r.frames())
        if (fr["time"].get<double>() > 0.99 && fr["time"].get<double>() < 1.06)
            top = std::max(top, fr["watch"]["/Untouched/Hips.position"][1].get<float>());
    EXPECT_GT(top, u0[1].get<float>() + 0.004f);
    EXPECT_LT(std::abs(u1[0].get<float>() - u0[0].get<float>()), 0.02f);
    EXPECT_LT(std::abs(u1[2].get<float>() - u0[2].get<float>()), 0.02f);
    // removed 5 s after its death, its drops stay
    EXPECT_EQ(r.at(5.45, "/Victim.active"), true);
    // A removed object reads as null, not false, which tells removal from merely being switched
    // off.
    EXPECT_TRUE(r.at(5.55, "/Victim.active").is_null());
    EXPECT_EQ(r.last("/Drop.active"), true);
}

} // namespace

namespace {

TEST(EnemyFindWeapon, RunsToTheNearestPickupAndAttacksOnceArmed) {
    ScenarioRun::Options o;
    o.level = "test_ai_hide";
    o.seconds = 2;
    o.every = 6;
    o.watches = {"/Unarmed:AiAgent.currentState", "/Unarmed:NavMeshAgent.speed", "/Unarmed:AiWeapons.currentWeapon",
                 "/NearPickup:WeaponPickup.handedOut", "/FarPickup:WeaponPickup.handedOut"};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    // State 3 is the search for a weapon; the reading at 0.2 s has to come before the pickup is
    // reached.
    EXPECT_EQ(r.at(0.2, "/Unarmed:AiAgent.currentState"), 3);
    EXPECT_EQ(r.num(0.2, "/Unarmed:NavMeshAgent.speed"), 5);
    EXPECT_TRUE(r.at(0.2, "/Unarmed:AiWeapons.currentWeapon").is_null());
    EXPECT_EQ(r.last("/Unarmed:AiAgent.currentState"), 4);
    EXPECT_EQ(r.last("/Unarmed:AiWeapons.currentWeapon"), "/Rifle:RaycastWeapon");
    // Counts of 1 and 0 show that the gun came from the nearer pickup and that the farther one was
    // left alone.
    EXPECT_EQ(r.last("/NearPickup:WeaponPickup.handedOut"), 1);
    EXPECT_EQ(r.last("/FarPickup:WeaponPickup.handedOut"), 0);
}

} // namespace

namespace {

TEST(WeaponPickupScenario, WalkingInTwiceEquipsTwoNewGunsInTheTwoSlots) {
    ScenarioRun::Options o;
    o.level = "test_ai_death";
    o.seconds = 2.2;
    o.every = 6;
    o.watches = {"/Player:ActiveWeapon.equipped_weapon", "/RiflePickup:WeaponPickup.handedOut"};
    // Puts the player on the pickup, away from it, then back. Without the step away the third
    // event would change nothing, and there would be no second entry to hand out another gun.
    o.events = {{{"at", 0.5}, {"set", "/Player.position"}, {"value", {12, 0.02, -20}}},
                {{"at", 1.0}, {"set", "/Player.position"}, {"value", {0, 0.02, -20}}},
                {{"at", 1.5}, {"set", "/Player.position"}, {"value", {12, 0.02, -20}}}};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_EQ(r.at(0.4, "/Player:ActiveWeapon.equipped_weapon"), json({nullptr, nullptr, nullptr}));
    // Read after the player has left at 1.0, so the first gun stays equipped away from the pickup.
    // Slot 0 is filled and slot 2 still empty.
    const json one = r.at(1.2, "/Player:ActiveWeapon.equipped_weapon");
    EXPECT_TRUE(one[0].is_string());
    EXPECT_TRUE(one[2].is_null());
    const json two = r.last("/Player:ActiveWeapon.equipped_weapon");
    EXPECT_TRUE(two[0].is_string());
    EXPECT_TRUE(two[2].is_string()); // the second gun goes to the other slot
    // Different values rule out one gun listed in both slots.
    EXPECT_NE(two[0], two[2]);
    EXPECT_EQ(r.last("/RiflePickup:WeaponPickup.handedOut"), 2);
}

} // namespace
