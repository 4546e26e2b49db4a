// The player's hands on the gun, read through the runner's watch paths: the right palm (a point
// under the hand bone) on the gun's grip and the left palm on its support point in every state
// the gun is in the hands (idle, walk, run, crouch, aim, fire, reload, drawing it and putting it
// away), in third and in first person; aiming raises it to the shoulder in third person.
#include "../ScenarioRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>

using nlohmann::json;

namespace {

const std::string kArm = "/Player/Hips/Spine/Chest/RightShoulder/RightUpperArm/RightLowerArm/RightHand";
const std::string kPalm = kArm + "/RightPalm.position";
const std::string kLeftPalm = "/Player/Hips/Spine/Chest/LeftShoulder/LeftUpperArm/LeftLowerArm/LeftHand/LeftPalm.position";
const std::string kGun = "/Player/RightSlot/Rifle";

float dist(const json& a, const json& b) {
    float d2 = 0;
    for (int i = 0; i < 3; ++i) d2 += (a[i].get<float>() - b[i].get<float>()) * (a[i].get<float>() - b[i].get<float>());
    return std::sqrt(d2);
}

json call(double at, const std::string& op) { return json{{"at", at}, {"call", op}, {"args", json::array()}}; }

// Plays the village through every state the rifle is held in: from the start in first person
// when `firstPerson`, else in third person, going over to first person at the end.
void holdsTheGunInEveryState(bool firstPerson) {
    ScenarioRun::Options o;
    o.level = "level2"; // the village: the player starts with the rifle drawn
    o.seconds = 13;
    o.every = 3;
    o.watches = {kPalm, kLeftPalm, kGun + "/Grip.position", kGun + "/Support.position", 
                 kGun + ":RaycastWeapon.Active", "/Player:Animator.layers.Base.state",
                 "/Player/WeaponRig:Animator.layers.Weapon.state", "/Player/WeaponRig:Animator.layers.Weapon.time", "/Player:Myplayer.Aim", "/Player:Myplayer.Fps",
                 "/Player:Myplayer.crouch", kGun + "/Muzzle.position", "/Player/RightSlot.position"};
    o.events = {json{{"at", 1.0}, {"key", "W"}, {"down", true}}, json{{"at", 2.0}, {"key", "W"}, {"down", false}},
                call(2.4, "/Player:Actionanim.Crouch"), call(3.4, "/Player:Actionanim.Crouch"),
                call(3.8, "/Player:Myplayer.LockAim"),
                json{{"at", 4.5}, {"pointer", "down"}, {"id", "mouse"}, {"on", "/HUD/PlayerUI/FireButton"}},
                json{{"at", 5.3}, {"pointer", "up"}, {"id", "mouse"}, {"on", "/HUD/PlayerUI/FireButton"}},
                call(5.6, "/Player:ReloadWeapon.ReloadWep"), call(8.0, "/Player:Myplayer.LockAim"),
                call(8.4, "/Player:ActiveWeapon.changePrimaryweapon"), call(9.6, "/Player:ActiveWeapon.changePrimaryweapon"),
                call(firstPerson ? 0.5 : 11.0, "/Player:Myplayer.ChangeTpsFps")};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    std::map<std::string, int> seen; // states in which the gun was checked in hand
    float worstRight = 0, worstLeft = 0, worstLeftFirstPerson = 0;
    bool aimedHigher = false; // at the shoulder when aiming, above where it is carried at the ready
    float readyHeight = -1;
    for (const json& f : r.frames()) {
        const json& w = f["watch"];
        const std::string base = w["/Player:Animator.layers.Base.state"].is_string() ? w["/Player:Animator.layers.Base.state"].get<std::string>() : "";
        const std::string rig = w["/Player/WeaponRig:Animator.layers.Weapon.state"].is_string()
                                    ? w["/Player/WeaponRig:Animator.layers.Weapon.state"].get<std::string>() : "";
        // The gun is in the hands while drawn and for the whole of drawing and putting it away.
        const bool moving = (rig.rfind("EquipRifle", 0) == 0 || rig.rfind("Holster", 0) == 0) &&
                            w["/Player/WeaponRig:Animator.layers.Weapon.time"].get<float>() < 1.0f;
        const bool inHands = w[kGun + ":RaycastWeapon.Active"] == true || moving;
        if (!inHands || !w[kPalm].is_array() || !w[kGun + "/Grip.position"].is_array()) continue;
        const float right = dist(w[kPalm], w[kGun + "/Grip.position"]);
        const float left = dist(w[kLeftPalm], w[kGun + "/Support.position"]);
        EXPECT_LT(right, 0.03f) << "right palm at " << f["time"] << " in " << base << " / " << rig;
        worstRight = std::max(worstRight, right);
        // In first person the gun stays in view (it is pulled back by 0.3 m at most) and the left
        // arm is lengthened to reach the handguard.
        const bool fps = w["/Player:Myplayer.Fps"] == true;
        EXPECT_LT(left, 0.03f) << "left palm at " << f["time"] << " in " << base << " / " << rig << (fps ? " in first person" : "");
        (fps ? worstLeftFirstPerson : worstLeft) = std::max(fps ? worstLeftFirstPerson : worstLeft, left);
        ++seen[base];
        ++seen[rig];
        const float slotY = w["/Player/RightSlot.position"][1].get<float>();
        if (w["/Player:Myplayer.Fps"] == false && w["/Player:Myplayer.crouch"] == false) {
            if (w["/Player:Myplayer.Aim"] == true && readyHeight > 0 && slotY > readyHeight + 0.2f) aimedHigher = true;
            if (w["/Player:Myplayer.Aim"] == false && w[kGun + ":RaycastWeapon.Active"] == true) readyHeight = slotY;
        }
        if (w["/Player:Myplayer.Aim"] == true) ++seen["aim"];
        if (w["/Player:Myplayer.crouch"] == true) ++seen["crouch"];
        if (w["/Player:Myplayer.Fps"] == true) ++seen["first person"];
    }
    for (const char* state : {"Idle", "Walk", "Run", "aim", "crouch", "Fire", "Reload", "EquipRifle_Right", "Holster_Right",
                              "first person"})
        EXPECT_GT(seen[state], 0) << "the gun was never checked in " << state;
    EXPECT_TRUE(firstPerson || aimedHigher) << "aiming did not raise the gun to the shoulder";
    const std::string view = firstPerson ? "FirstPersonRun" : "";
    ::testing::Test::RecordProperty("worstRightPalmToGrip" + view, std::to_string(worstRight));
    ::testing::Test::RecordProperty("worstLeftPalmToSupport" + view, std::to_string(worstLeft));
    ::testing::Test::RecordProperty("worstLeftPalmToSupportFirstPerson" + view, std::to_string(worstLeftFirstPerson));
    std::printf("worst palm to hold: right %.4f m, left %.4f m (first person %.4f m)\n", worstRight, worstLeft, worstLeftFirstPerson);
}

} // namespace

TEST(HandsOnGun, BothPalmsHoldTheGunInEveryState) { holdsTheGunInEveryState(false); }

TEST(HandsOnGun, BothPalmsHoldTheGunInEveryStateInFirstPerson) { holdsTheGunInEveryState(true); }

// A soldier's hands on its gun, the same way: both palms (points under the hand bones that the
// soldier's arm rig makes) on the gun's grip and under its handguard ("Support"), in every state
// a soldier carries its gun in, over the enemy test levels that show them.
TEST(HandsOnGun, ASoldiersPalmsHoldGripAndHandguardInEveryState) {
    std::map<std::string, int> seen;
    float worstRight = 0, worstLeft = 0;
    const std::pair<const char*, const char*> soldiers[] = {
        {"test_ai_attack", "/Enemy"}, {"test_ai_patrol", "/Walker"}, {"test_ai_patrol", "/Glimpse"},
        {"test_ai_chase", "/Enemy"},  {"test_ai_hide", "/Hider"}};
    for (const auto& [level, soldier] : soldiers) {
        SCOPED_TRACE(level);
        const std::string me(soldier), chest = me + "/Hips/Spine/Chest";
        const std::string right = chest + "/RightShoulder/RightUpperArm/RightLowerArm/RightHand/RightPalm.position";
        const std::string left = chest + "/LeftShoulder/LeftUpperArm/LeftLowerArm/LeftHand/LeftPalm.position";
        const std::string gun = chest + "/socketRightHand/Gun";
        const std::string anim = me + ":Animator";
        ScenarioRun::Options o;
        o.level = level;
        o.seconds = 9;
        o.every = 2;
        o.watches = {right, left, gun + "/Grip.position", gun + "/Support.position", anim + ".enabled",
                     anim + ".layers.Base.state", anim + ".layers.Weapon.state",
                     anim + ".parameters.Speed", anim + ".parameters.crouch", me + ":AiWeapons.shotsFired"};
        ScenarioRun r(o);
        ASSERT_EQ(r.exitCode(), 0) << r.errors();
        json lastShots = 0;
        for (const json& f : r.frames()) {
            const json& w = f["watch"];
            if (w[anim + ".enabled"] != true || !w[gun + "/Grip.position"].is_array() || !w[right].is_array()) continue;
            const float dr = dist(w[right], w[gun + "/Grip.position"]), dl = dist(w[left], w[gun + "/Support.position"]);
            const std::string base = w[anim + ".layers.Base.state"].get<std::string>();
            const std::string arms = w[anim + ".layers.Weapon.state"].get<std::string>();
            EXPECT_LT(dr, 0.03f) << "at " << f["time"] << " in " << base << " / " << arms;
            EXPECT_LT(dl, 0.03f) << "at " << f["time"] << " in " << base << " / " << arms;
            worstRight = std::max(worstRight, dr);
            worstLeft = std::max(worstLeft, dl);
            const float speed = w[anim + ".parameters.Speed"].get<float>();
            if (base == "Locomotion") ++seen[speed < 0.2f ? "idle" : speed < 3.0f ? "walk" : "run"];
            if (w[anim + ".parameters.crouch"] == true) ++seen["crouch"];
            ++seen[arms];
            if (w[me + ":AiWeapons.shotsFired"] != lastShots) ++seen["fire"];
            lastShots = w[me + ":AiWeapons.shotsFired"];
        }
    }
    for (const char* state : {"idle", "walk", "run", "crouch", "Aim", "fire", "Reload", "Equip"})
        EXPECT_GT(seen[state], 0) << "the soldier's gun was never checked in " << state;
    RecordProperty("worstSoldierRightPalmToGrip", std::to_string(worstRight));
    RecordProperty("worstSoldierLeftPalmToHandguard", std::to_string(worstLeft));
}
