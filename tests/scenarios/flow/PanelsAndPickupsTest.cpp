// What a player meets on the HUD: panels that cover it, the scope chooser's caption, and the gun a
// dead soldier leaves behind.
#include "../ScenarioRun.h"

#include <gtest/gtest.h>

using nlohmann::json;

namespace {

ScenarioRun sandbox(double seconds, std::vector<std::string> watches, json events) {
    ScenarioRun::Options o;
    o.level = "sandbox";
    o.seconds = seconds;
    o.every = 1;
    o.watches = std::move(watches);
    o.events = std::move(events);
    o.extraArgs = {"--prefs", ":memory:"};
    return ScenarioRun(o);
}

json tap(double at, float x, float y) {
    return json::array({{{"at", at}, {"pointer", "down"}, {"id", 1}, {"pos", {x, y}}},
                        {{"at", at + 0.05}, {"pointer", "up"}, {"id", 1}, {"pos", {x, y}}}});
}

// The ? button sits at (270, 600) of the 1280x720 screen (y up).
TEST(HudPanels, APanelOverTheHudTakesTheTouchesMeantForTheControlsUnderIt) {
    const char* panels[] = {"/HUD/WinPanel", "/HUD/GameOverPanel", "/HUD/PauseMenu/Menu"};
    for (const char* panel : panels) {
        json ev = json::array({{{"at", 0.1}, {"set", std::string(panel) + ".active"}, {"value", true}}});
        for (const json& e : tap(0.3, 270, 600)) ev.push_back(e);
        ScenarioRun r = sandbox(0.5, {"/HUD/ObjectivePanel.active"}, ev);
        ASSERT_EQ(r.exitCode(), 0) << panel << ": " << r.errors();
        EXPECT_EQ(r.last("/HUD/ObjectivePanel.active"), false) << panel;
    }
    // with nothing over it the same tap shows the objective
    ScenarioRun open = sandbox(0.5, {"/HUD/ObjectivePanel.active"}, tap(0.3, 270, 600));
    EXPECT_EQ(open.last("/HUD/ObjectivePanel.active"), true);
}

TEST(HudPanels, TheScopeChooserReadsNoScopeWhileItsOptionKeepsItsName) {
    ScenarioRun r = sandbox(0.3, {"/HUD/ScopeChooser/Caption:Text.text", "/HUD/ScopeChooser:ScopeDropdown.DropOptions"}, json::array());
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_EQ(r.last("/HUD/ScopeChooser/Caption:Text.text"), "No scope");
    EXPECT_EQ(r.last("/HUD/ScopeChooser:ScopeDropdown.DropOptions")[0], "NoScope");
}

TEST(DroppedGun, ASoldiersGunFallsAsAPickupCarryingTheRoundsLeftInIt) {
    // Shot dead with 7 of 12 rounds left; the player then walks onto the gun and takes it.
    json ev = json::array({{{"at", 0.2}, {"set", "/Soldier/Hips/Spine/Chest/socketRightHand/Gun:RaycastWeapon.ammoCount"}, {"value", 7}},
                           {{"at", 0.3}, {"call", "/Soldier:AiHealth.TakeDamage"}, {"args", {500}}}});
    ScenarioRun r = sandbox(1.5, {"/Gun:ShowItem.qty", "/Gun:ShowItem.item", "/Gun:SphereCollider.enabled"}, ev);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_EQ(r.last("/Gun:ShowItem.item"), "rifle");
    EXPECT_EQ(r.last("/Gun:ShowItem.qty"), 7);
    EXPECT_EQ(r.last("/Gun:SphereCollider.enabled"), true); // its pickup volume is live on the ground
}

TEST(MapMarks, ASoldierIsARedMarkOnTheMapUntilItDies) {
    json ev = json::array({{{"at", 0.3}, {"call", "/Soldier:AiHealth.TakeDamage"}, {"args", {500}}}});
    ScenarioRun r = sandbox(0.6, {"/Soldier/MapGps.layer", "/Soldier/MapGps:MeshRenderer.color"}, ev);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_EQ(r.at(0.2, "/Soldier/MapGps.layer"), 15); // "MapMarker": drawn by the minimap camera only
    EXPECT_GT(r.at(0.2, "/Soldier/MapGps:MeshRenderer.color")[0].get<float>(), 0.9f); // red
    EXPECT_LT(r.at(0.2, "/Soldier/MapGps:MeshRenderer.color")[1].get<float>(), 0.3f);
    EXPECT_TRUE(r.last("/Soldier/MapGps.layer").is_null());
}

} // namespace
