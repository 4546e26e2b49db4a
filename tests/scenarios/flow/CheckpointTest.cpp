// A checkpoint halfway through the village: passing it notes the player's health, cartridges and
// the soldiers already down; Retry on the game-over panel then starts the level there with all of
// it, while a level started any other way starts from the beginning again.
#include "../ScenarioRun.h"

#include <gtest/gtest.h>

using nlohmann::json;

namespace {

json at(double t, json e) {
    e["at"] = t;
    return e;
}
json set(double t, const std::string& path, json value) { return at(t, {{"set", path}, {"value", value}}); }
json call(double t, const std::string& op) { return at(t, {{"call", op}, {"args", json::array()}}); }

TEST(Checkpoint, ARetryStartsThereWithWhatThePlayerHadAndAFreshStartForgetsIt) {
    ScenarioRun::Options o;
    o.level = "level2";
    o.seconds = 5;
    o.every = 15;
    o.watches = {"#level", "/Player.position", "/Player:PlayerHealth.currentHealth", "/Player:ReloadWeapon.Ammo7mm",
                 "/Goal:CheckWin.Deadenemy", "/Goal:CheckWin.healthvalue", "/SentrySouth.active", "/Checkpoint:Checkpoint.taken",
                 "/Checkpoint:Checkpoint.restored", "/HUD/CheckpointNotice.active"};
    o.events = json::array({
        // hurt, shooting, one soldier down; then up the street through the checkpoint
        set(0.3, "/Player:PlayerHealth.currentHealth", 55), set(0.3, "/Player:ReloadWeapon.Ammo7mm", 33),
        set(0.3, "/Goal:CheckWin.healthvalue", 45), set(0.3, "/SentrySouth:AiAgent.Died", true),
        set(0.3, "/Goal:CheckWin.Deadenemy", 1), set(0.5, "/Player.position", {0, 0.05, 16}),
        // later, fuller health and fewer rounds: the note keeps what was had at the checkpoint
        set(1.2, "/Player:PlayerHealth.currentHealth", 20), set(1.2, "/Player:ReloadWeapon.Ammo7mm", 3),
        call(1.5, "/HUD/GameOverPanel:GameOver.Retry"),
        // a load from anywhere else starts the level from the beginning and forgets the note
        at(3.5, {{"load", "level2"}})});
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_EQ(r.at(1.0, "/Checkpoint:Checkpoint.taken"), true);
    EXPECT_EQ(r.at(1.0, "/HUD/CheckpointNotice.active"), true);
    // Just after the retry (before the soldiers there open fire): back at the checkpoint with what
    // was had there.
    const json p = r.at(1.75, "/Player.position");
    EXPECT_NEAR(p[2].get<float>(), 16.0f, 0.6f);
    EXPECT_EQ(r.at(1.75, "/Checkpoint:Checkpoint.restored"), true);
    EXPECT_NEAR(r.num(1.75, "/Player:PlayerHealth.currentHealth"), 55.0f, 1e-3f);
    EXPECT_EQ(r.at(1.75, "/Player:ReloadWeapon.Ammo7mm"), 33);
    EXPECT_EQ(r.at(1.75, "/Goal:CheckWin.Deadenemy"), 1);
    EXPECT_EQ(r.at(1.75, "/Goal:CheckWin.healthvalue"), 45);
    EXPECT_TRUE(r.at(1.75, "/SentrySouth.active").is_null()) << "the soldier down at the checkpoint is gone";
    // The fresh start: from the beginning, everyone standing.
    EXPECT_EQ(r.last("/Checkpoint:Checkpoint.restored"), false);
    EXPECT_NEAR(r.last("/Player.position")[2].get<float>(), -36.0f, 1.0f);
    EXPECT_EQ(r.last("/SentrySouth.active"), true);
    EXPECT_EQ(r.last("/Goal:CheckWin.Deadenemy"), 0);
}

// The sniper rifle and a scope taken before the checkpoint come back with a retry, the rifle with
// the rounds it had there, and neither lies in the village again; a fresh start puts them back.
TEST(Checkpoint, ARetryGivesBackTheGunsAndScopesTakenBeforeItAndNotTheirPickups) {
    const std::string sniper = "/Player/LeftSlot/Sniper:RaycastWeapon";
    const std::string entry = "/HUD/InventoryScreens/PickupPanel/ItemContent/PickupEntry";
    ScenarioRun::Options o;
    o.level = "level2";
    o.seconds = 4.5;
    o.every = 15;
    o.watches = {"/Player:ActiveWeapon.equipped_weapon", sniper + ".ammoCount", "/Pickups/SniperPickup.active",
                 "/Pickups/Scope2xPickup.active", "/Pickups/Scope4xPickup.active", "/HUD/ScopeChooser:ScopeDropdown.DropOptions",
                 "/Checkpoint:Checkpoint.restored"};
    o.events = json::array({
        set(0.3, "/Player.position", {0.9, 0.05, -31}), at(0.6, {{"click", entry}}),  // the sniper rifle, 5 rounds
        set(0.8, "/Player.position", {-1, 0.05, -2}), at(1.1, {{"click", entry}}),    // the 2x scope
        set(1.2, sniper + ".ammoCount", 2), set(1.3, "/Player.position", {0, 0.05, 16}), // two rounds left at the checkpoint
        set(1.6, sniper + ".ammoCount", 0), call(1.8, "/HUD/GameOverPanel:GameOver.Retry"),
        at(3.5, {{"load", "level2"}})});
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    ASSERT_EQ(r.at(1.3, "/Player:ActiveWeapon.equipped_weapon"),
              json::array({"/Player/RightSlot/Rifle:RaycastWeapon", nullptr, sniper}));
    // After the retry: both guns in their slots, the sniper rifle with its two rounds, the scope
    // in the chooser, and the two pickups gone while the one left alone still lies there.
    EXPECT_EQ(r.at(2.5, "/Checkpoint:Checkpoint.restored"), true);
    EXPECT_EQ(r.at(2.5, "/Player:ActiveWeapon.equipped_weapon"), r.at(1.3, "/Player:ActiveWeapon.equipped_weapon"));
    EXPECT_EQ(r.at(2.5, sniper + ".ammoCount"), 2);
    EXPECT_EQ(r.at(2.5, "/HUD/ScopeChooser:ScopeDropdown.DropOptions"), json::array({"NoScope", "2Xscope"}));
    EXPECT_TRUE(r.at(2.5, "/Pickups/SniperPickup.active").is_null());
    EXPECT_TRUE(r.at(2.5, "/Pickups/Scope2xPickup.active").is_null());
    EXPECT_EQ(r.at(2.5, "/Pickups/Scope4xPickup.active"), true);
    // The fresh start: the rifle alone, the pickups back where they lay.
    EXPECT_EQ(r.last("/Checkpoint:Checkpoint.restored"), false);
    EXPECT_EQ(r.last("/Player:ActiveWeapon.equipped_weapon"), json::array({"/Player/RightSlot/Rifle:RaycastWeapon", nullptr, nullptr}));
    EXPECT_EQ(r.last("/Pickups/SniperPickup.active"), true);
    EXPECT_EQ(r.last("/HUD/ScopeChooser:ScopeDropdown.DropOptions"), json::array({"NoScope"}));
}

} // namespace
