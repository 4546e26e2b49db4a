// The harbour's own pieces, played headless: the sniper perch is reached by two climbs and its
// rifle, scope and cartridges are all within reach on top; a breakable crate leaves the
// medikit packed in it where it stood, for the player to take; a swimmer who turns back gets
// out on the south quay's slipway, so missing a guard there never strands the player.
#include "../ScenarioRun.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using nlohmann::json;

namespace {

json at(double t, json e) {
    e["at"] = t;
    return e;
}
json key(double t, const char* k, bool down) { return at(t, {{"key", k}, {"down", down}}); }
json set(double t, const std::string& path, json value) { return at(t, {{"set", path}, {"value", value}}); }
json take(double t) { return at(t, {{"click", "/HUD/InventoryScreens/PickupPanel/ItemContent/PickupEntry[0]"}}); }

TEST(Harbour, TwoClimbsReachThePerchWhereTheSniperRifleScopeAndCartridgesLie) {
    ScenarioRun::Options o;
    o.level = "level3";
    o.seconds = 10;
    o.every = 30;
    o.watches = {"/Player.position", "/Inventory:ItemManager.qty", "/Inventory:InventoryManager.qtysnip",
                 "/HUD/ScopeChooser:ScopeDropdown.DropOptions"};
    // South of the step container, facing it; climb it along its length, then face the stack
    // to the west and climb again. (The walls stop the walk at the container's face, so the
    // climb starts there.)
    o.events = {set(0.1, "/Player.position", {-9.6, 0, -12}), key(0.3, "W", true), key(0.9, "W", false), key(1.0, "C", true),
                key(1.1, "C", false), set(4.0, "/Player/TpsCam:OrbitCamera.xAxisValue", -90), set(4.0, "/Player.euler", {0, -90, 0}),
                key(4.6, "W", true), key(4.9, "W", false), key(5.0, "C", true), key(5.1, "C", false),
                // a step north on top, to where all three lie in reach
                set(6.8, "/Player/TpsCam:OrbitCamera.xAxisValue", 0), set(6.8, "/Player.euler", {0, 0, 0}),
                key(6.9, "W", true), key(7.05, "W", false), take(8.0), take(8.5), take(9.0)};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    const json onStep = r.at(3.5, "/Player.position");
    EXPECT_NEAR(onStep[1].get<float>(), 2.6f, 0.1f);
    const json onTop = r.at(7.9, "/Player.position");
    EXPECT_NEAR(onTop[1].get<float>(), 5.2f, 0.1f);
    // The three pickups on top are listed at once, and taking them empties the list.
    EXPECT_EQ(r.at(7.9, "/Inventory:ItemManager.qty").size(), 3u);
    EXPECT_TRUE(r.last("/Inventory:ItemManager.qty").empty());
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(r.last("/Player.position")[i].get<float>(), onTop[i].get<float>(), 0.01f);
    // The chooser starts without scopes; the one found on the perch is added.
    EXPECT_EQ(r.at(0.5, "/HUD/ScopeChooser:ScopeDropdown.DropOptions"), json::array({"NoScope"}));
    EXPECT_EQ(r.last("/HUD/ScopeChooser:ScopeDropdown.DropOptions"), json::array({"NoScope", "4Xscope"}));
}

// Taken by touching its entry, or on a desktop (where the mouse is held for looking) with the
// pick-up key.
TEST(Harbour, ABrokenCrateLeavesTheMedikitPackedInItWhereItStood) {
    const std::pair<const char*, std::vector<json>> takers[] = {
        {"touch", {take(2.0)}}, {"pick-up key", {key(2.0, "G", true), key(2.1, "G", false)}}};
    for (const auto& [how, taking] : takers) {
        SCOPED_TRACE(how);
        ScenarioRun::Options o;
        o.level = "level3";
        o.seconds = 2.5;
        o.every = 30;
        o.watches = {"/Breakables/BreakCrateA.active", "/BreakCrateAPieces/Supplies.position", "/Inventory:ItemManager.qty",
                     "/HUD/PlayerUI/HealButton:HealButton.numberofkit"};
        // A bullet's damage is what SpawnFracture is given; the crate holds 40.
        o.events = {at(0.7, {{"call", "/Breakables/BreakCrateA:ObjectChang.SpawnFracture"}, {"args", {50}}}),
                    set(1.0, "/Player.position", {-6, 0, -23.5})};
        for (const json& e : taking) o.events.push_back(e);
        ScenarioRun r(o);
        ASSERT_EQ(r.exitCode(), 0) << r.errors();
        EXPECT_EQ(r.at(0.5, "/Breakables/BreakCrateA.active"), true);
        EXPECT_TRUE(r.last("/Breakables/BreakCrateA.active").is_null());
        const json p = r.at(1.5, "/BreakCrateAPieces/Supplies.position");
        ASSERT_TRUE(p.is_array());
        EXPECT_NEAR(p[0].get<float>(), -6.0f, 0.01f);
        EXPECT_NEAR(p[2].get<float>(), -22.0f, 0.01f);
        // The crate held a medikit: taken, it is one more for the heal button.
        EXPECT_EQ(r.at(1.9, "/Inventory:ItemManager.qty"), json::array({1}));
        EXPECT_TRUE(r.last("/Inventory:ItemManager.qty").empty());
        EXPECT_EQ(r.last("/HUD/PlayerUI/HealButton:HealButton.numberofkit").get<int>(),
                  r.at(1.9, "/HUD/PlayerUI/HealButton:HealButton.numberofkit").get<int>() + 1);
    }
}

TEST(Harbour, ASwimmerTurningBackClimbsOutOnTheSouthSlipway) {
    ScenarioRun::Options o;
    o.level = "level3";
    o.seconds = 6;
    o.every = 30;
    o.watches = {"/Player.position", "/Player:Myplayer.swimming"};
    // Mid-basin in front of the south slipway, facing the south quay, swimming on.
    o.events = {set(0.1, "/Player.position", {-22, -3.1, 16}), set(0.1, "/Player.euler", {0, 180, 0}),
                set(0.1, "/Player/TpsCam:OrbitCamera.xAxisValue", 180),
                at(0.5, {{"pointer", "down"}, {"id", 0}, {"on", "/HUD/PlayerUI/Joystick"}}),
                at(0.5, {{"pointer", "move"}, {"id", 0}, {"pos", {190, 700}}})};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_EQ(r.at(1.0, "/Player:Myplayer.swimming"), true);
    EXPECT_EQ(r.last("/Player:Myplayer.swimming"), false);
    const json end = r.last("/Player.position");
    EXPECT_NEAR(end[1].get<float>(), 0.0f, 0.1f); // up on the quay
    EXPECT_LT(end[2].get<float>(), -1.0f);
}

} // namespace

// A player standing still on the quay hears the fight that kills him: the guard's alarm, his
// shots, the bullets that land on him with his cries, and those that crack past his head.
TEST(Harbour, AStandingPlayerHearsTheGuardsShotsTheHitsAndHisOwnCries) {
    ScenarioRun::Options o;
    o.level = "level3";
    o.seconds = 30;
    o.every = 300;
    o.watches = {"/Player:PlayerHealth.currentHealth"};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    int shots = 0, hits = 0, cries = 0, cracks = 0, alarms = 0;
    for (const std::string& l : r.logs()) {
        const bool fromGuard = l.find(" from /Guards/") != std::string::npos;
        if (l.rfind("sound: shot_enemy from", 0) == 0 && fromGuard) ++shots;
        if (l.rfind("sound: impact_flesh from", 0) == 0 && fromGuard) ++hits;
        // The hit that kills cries out with the death cry.
        if (l == "sound: hurt_player from /Player" || l == "sound: death_player from /Player") ++cries;
        if (l.rfind("sound: bullet_crack from", 0) == 0) ++cracks;
        if (l.rfind("sound: alarm_call from /Guards/", 0) == 0) ++alarms;
    }
    const float lost = 100 - r.last("/Player:PlayerHealth.currentHealth").get<float>();
    EXPECT_GT(lost, 0);
    EXPECT_GT(shots, 10);
    EXPECT_GT(hits, 0);
    EXPECT_EQ(cries, hits); // every hit on the living player is heard, and nothing else makes him cry
    EXPECT_GT(cracks, 0);
    EXPECT_GE(alarms, 1);
}
