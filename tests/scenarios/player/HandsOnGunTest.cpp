// The player's hands on the drawn gun, read through the runner's watch paths: the right palm
// (a point under the hand bone) on the gun's grip in every state a drawn gun is held in (idle,
// walk, run, crouch, aim, fire, reload, drawing), in third and in first person (putting the gun
// away takes it to the back at once).
#include "../ScenarioRun.h"

#include <gtest/gtest.h>

#include <cmath>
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

} // namespace

TEST(HandsOnGun, TheRightPalmHoldsTheGripInEveryState) {
    ScenarioRun::Options o;
    o.level = "level2"; // the village: the player starts with the rifle drawn
    o.seconds = 13;
    o.every = 3;
    o.watches = {kPalm, kLeftPalm, kGun + "/Grip.position", kGun + "/Support.position", kGun + ":RaycastWeapon.Active",
                 "/Player:Animator.layers.Base.state", "/Player/WeaponRig:Animator.layers.Weapon.state",
                 "/Player:Myplayer.Aim", "/Player:Myplayer.Fps", "/Player:Myplayer.crouch"};
    o.events = {json{{"at", 1.0}, {"key", "W"}, {"down", true}}, json{{"at", 2.0}, {"key", "W"}, {"down", false}},
                call(2.4, "/Player:Actionanim.Crouch"), call(3.4, "/Player:Actionanim.Crouch"),
                call(3.8, "/Player:Myplayer.LockAim"),
                json{{"at", 4.5}, {"pointer", "down"}, {"id", "mouse"}, {"on", "/HUD/PlayerUI/FireButton"}},
                json{{"at", 5.3}, {"pointer", "up"}, {"id", "mouse"}, {"on", "/HUD/PlayerUI/FireButton"}},
                call(5.6, "/Player:ReloadWeapon.ReloadWep"), call(8.0, "/Player:Myplayer.LockAim"),
                call(8.4, "/Player:ActiveWeapon.ToggleActiveWeapon"), call(9.6, "/Player:ActiveWeapon.ToggleActiveWeapon"),
                call(11.0, "/Player:Myplayer.ChangeTpsFps")};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    std::map<std::string, int> seen; // states in which the gun was checked in hand
    float worstRight = 0, worstLeft = 0;
    for (const json& f : r.frames()) {
        const json& w = f["watch"];
        if (w[kGun + ":RaycastWeapon.Active"] != true || !w[kPalm].is_array() || !w[kGun + "/Grip.position"].is_array())
            continue;
        const float right = dist(w[kPalm], w[kGun + "/Grip.position"]);
        EXPECT_LT(right, 0.03f) << "at " << f["time"] << " in " << w["/Player:Animator.layers.Base.state"] << " / "
                                << w["/Player/WeaponRig:Animator.layers.Weapon.state"];
        worstRight = std::max(worstRight, right);
        // The left palm reaches for the support point under the handguard; the rifle's is further
        // than the arm in the first-person view, so it is recorded.
        worstLeft = std::max(worstLeft, dist(w[kLeftPalm], w[kGun + "/Support.position"]));
        ++seen[w["/Player:Animator.layers.Base.state"].get<std::string>()];
        ++seen[w["/Player/WeaponRig:Animator.layers.Weapon.state"].get<std::string>()];
        if (w["/Player:Myplayer.Aim"] == true) ++seen["aim"];
        if (w["/Player:Myplayer.crouch"] == true) ++seen["crouch"];
        if (w["/Player:Myplayer.Fps"] == true) ++seen["first person"];
    }
    for (const char* state : {"Idle", "Walk", "Run", "aim", "crouch", "Fire", "Reload", "EquipRifle_Right",
                              "first person"})
        EXPECT_GT(seen[state], 0) << "the gun was never checked in " << state;
    RecordProperty("worstRightPalmToGrip", std::to_string(worstRight));
    RecordProperty("worstLeftPalmToSupport", std::to_string(worstLeft));
}
