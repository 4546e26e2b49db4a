// What the HUD tells the player about his own fire: which gun is drawn, whether aiming is
// locked, a hit, a kill, and the soldier flinching under a hit that leaves him standing.
#include "../ScenarioRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using nlohmann::json;

namespace {
json call(double t, const std::string& op) { return json{{"at", t}, {"call", op}, {"args", json::array()}}; }
} // namespace

TEST(CombatHud, TheDrawnGunsSlotIsFramedAndTheOtherDimmed) {
    const std::string frame1 = "/HUD/WeaponSlots/Slot1/Frame.active", frame2 = "/HUD/WeaponSlots/Slot2/Frame.active";
    const std::string pic1 = "/HUD/WeaponSlots/Slot1/Picture:Image.color", pic2 = "/HUD/WeaponSlots/Slot2/Picture:Image.color";
    ScenarioRun::Options o;
    o.seconds = 4.5;
    o.every = 6;
    o.watches = {frame1, frame2, pic1, pic2, "/Player:ActiveWeapon.activeWeaponIndex", "/Player:ActiveWeapon.isHolstered"};
    // The sandbox draws its rifle, then the sniper rifle it is given second; then it is put away.
    o.events = {call(3.5, "/Player:ActiveWeapon.changePrimarySecweapon")};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    auto alpha = [&](double t, const std::string& p) { return r.at(t, p)[3].get<float>(); };
    ASSERT_EQ(r.at(0.5, "/Player:ActiveWeapon.activeWeaponIndex"), 0);
    EXPECT_EQ(r.at(0.5, frame1), true);
    EXPECT_EQ(r.at(0.5, frame2), false);
    EXPECT_GT(alpha(0.5, pic1), 0.9f);
    EXPECT_NEAR(alpha(0.5, pic2), 0.4f, 0.01f);
    ASSERT_EQ(r.at(3.0, "/Player:ActiveWeapon.activeWeaponIndex"), 2);
    EXPECT_EQ(r.at(3.0, frame1), false);
    EXPECT_EQ(r.at(3.0, frame2), true);
    EXPECT_NEAR(alpha(3.0, pic1), 0.4f, 0.01f);
    // Nothing drawn: neither slot is framed.
    ASSERT_EQ(r.last("/Player:ActiveWeapon.isHolstered"), true);
    EXPECT_EQ(r.last(frame1), false);
    EXPECT_EQ(r.last(frame2), false);
}

TEST(CombatHud, LockSaysWhenItIsOn) {
    const std::string label = "/HUD/PlayerUI/LandUI/AimLockButton/Label:Text.text";
    ScenarioRun::Options o;
    o.seconds = 2;
    o.every = 6;
    o.watches = {label, "/Player:Myplayer.Aimlock"};
    o.events = {json{{"at", 0.5}, {"click", "/HUD/PlayerUI/LandUI/AimLockButton"}},
                json{{"at", 1.5}, {"click", "/HUD/PlayerUI/LandUI/AimLockButton"}}};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_EQ(r.at(0.4, label), "LOCK");
    EXPECT_EQ(r.at(1.0, "/Player:Myplayer.Aimlock"), true);
    EXPECT_EQ(r.at(1.0, label), "LOCK ON");
    EXPECT_EQ(r.last(label), "LOCK");
}

// The training yard's demo holds fire at the two guards of the north gate until both are down
// (counted from the lesson that brings them on; the target of the range lesson falls before).
TEST(CombatHud, HitsShowTheMarkerKillsTheirOwnMarkAndAStandingSoldierFlinches) {
    std::ifstream in(std::string(STRIKELINE_SOURCE_DATA_DIR) + "/demos/level1.json");
    std::stringstream text;
    text << in.rdbuf();
    const json demo = json::parse(text.str());
    ScenarioRun::Options o;
    o.level = "level1";
    o.seconds = 40;
    o.every = 1;
    o.events = demo["events"];
    o.watches = {"/HUD/HitMarker.active", "/HUD/KillMarker.active", "/GuardWest:Animator.layers.HitReact.state",
                 "/GuardWest:AiHealth.currentHealth", "/Goal:CheckWin.Deadenemy", "/Training/Fight:TrainingStep.active",
                 "/GuardEast:AiHealth.currentHealth"};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    ASSERT_EQ(r.last("/Goal:CheckWin.Deadenemy"), 3); // the sentry taken down, then the two guards
    int hitMarks = 0, killMarks = 0, flinches = 0;
    bool hitWas = false, killWas = false, killSeenAlive = false;
    bool fight = false;
    for (const json& f : r.frames()) {
        const json& w = f["watch"];
        fight = fight || w["/Training/Fight:TrainingStep.active"] == true;
        if (!fight) continue;
        const bool hit = w["/HUD/HitMarker.active"].get<bool>(), kill = w["/HUD/KillMarker.active"].get<bool>();
        hitMarks += hit && !hitWas;
        killMarks += kill && !killWas;
        hitWas = hit;
        killWas = kill;
        const bool alive = w["/GuardWest:AiHealth.currentHealth"].get<float>() > 0;
        if (alive && w["/GuardWest:Animator.layers.HitReact.state"] == "Flinch") ++flinches;
        const bool bothAlive = alive && w["/GuardEast:AiHealth.currentHealth"].get<float>() > 0;
        if (bothAlive && kill) killSeenAlive = true;
    }
    EXPECT_GE(hitMarks, 4);
    EXPECT_EQ(killMarks, 2); // one per soldier, however often the falling bodies are hit
    EXPECT_FALSE(killSeenAlive) << "a kill mark before the first soldier died";
    EXPECT_GT(flinches, 0);
}

// The country road's demo gets into the sedan and drives through cones and crates.
TEST(CarSounds, TheSedansDoorAndThePropsItKnocksAreHeard) {
    std::ifstream in(std::string(STRIKELINE_SOURCE_DATA_DIR) + "/demos/level5.json");
    std::stringstream text;
    text << in.rdbuf();
    ScenarioRun::Options o;
    o.level = "level5";
    o.seconds = 60;
    o.every = 600;
    o.events = json::parse(text.str())["events"];
    o.watches = {"#level"};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    int doors = 0, cones = 0, props = 0;
    for (const std::string& l : r.logs()) {
        doors += l.rfind("sound: door_", 0) == 0;
        cones += l.rfind("sound: hit_cone from /RoadProps/", 0) == 0;
        props += l.rfind("sound: hit_prop from /RoadProps/", 0) == 0;
    }
    EXPECT_GE(doors, 1);
    EXPECT_GT(cones, 0);
    EXPECT_GT(props, 0);
}
