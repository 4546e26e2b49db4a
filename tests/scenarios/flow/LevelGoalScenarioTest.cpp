// The level goal played headless: a test level with ten stand-in enemies and a goal volume.
#include "../ScenarioRun.h"

#include "engine/prefs/PrefStore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

using nlohmann::json;

namespace {

// The process id in the name keeps test processes running side by side from sharing one store.
std::string tempPrefs() {
    return (std::filesystem::temp_directory_path() / ("strikeline-goal-" + std::to_string(getpid()) + ".db")).string();
}

TEST(LevelGoal, TheWorkedExampleScoresPaysUnlocksAndLeavesForTheLevelMenu) {
    const std::string prefs = tempPrefs();
    std::filesystem::remove(prefs);
    {
        // The block closes the store before the run opens the same file; the starting values make
        // the gains below visible.
        sl::PrefStore store;
        store.open(prefs);
        store.setInt("Gcoin", 120);
        store.setInt("levelsUnlocked", 3);
    }

    ScenarioRun::Options o;
    o.level = "flowtest";
    o.seconds = 1.5;
    o.every = 6;
    o.extraArgs = {"--prefs", prefs};
    o.watches = {"/HUD/WinPanel.active", "#timescale", "#level", "/Goal:CheckWin.Points",
                 "/HUD/WinPanel/Card/Score:Text.text", "/HUD/WinPanel/Card/Coins/Gcoin:Text.text"};
    // 45 points of damage, walking in before the last enemy is down, then after
    o.events = {{{"at", 0.2}, {"call", "/HUD/HealthBar:HealthBar.TakeDamage"}, {"args", {45}}},
                {{"at", 0.3}, {"set", "/Goal:CheckWin.Deadenemy"}, {"value", 9}},
                {{"at", 0.4}, {"set", "/Player.position"}, {"value", {0, 0.05, 12}}},
                {{"at", 0.7}, {"set", "/Player.position"}, {"value", {0, 0.05, 0}}},
                {{"at", 0.8}, {"set", "/Goal:CheckWin.Deadenemy"}, {"value", 10}},
                {{"at", 0.9}, {"set", "/Player.position"}, {"value", {0, 0.05, 12}}},
                {{"at", 1.3}, {"click", "/HUD/WinPanel/Card/Continue"}}};
    // The player enters at 0.4 with nine down, is moved out at 0.7 and enters again at 0.9 with
    // ten down, so the win comes from a new entry.
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_EQ(r.at(0.6, "/HUD/WinPanel.active"), false); // nine of ten: nothing happens
    EXPECT_EQ(r.at(0.6, "#timescale"), 1);
    EXPECT_EQ(r.at(1.1, "/HUD/WinPanel.active"), true);
    EXPECT_EQ(r.at(1.1, "#timescale"), 0);
    // The 45 points of damage cost 450: the undamaged win on this same level in the menu tests is
    // worth 3500.
    EXPECT_EQ(r.at(1.1, "/Goal:CheckWin.Points"), 3050);
    EXPECT_EQ(r.at(1.1, "/HUD/WinPanel/Card/Score:Text.text"), "Score +3050");
    // One coin for a hundred points, the remainder dropped: 3050 gives 30.
    EXPECT_EQ(r.at(1.1, "/HUD/WinPanel/Card/Coins/Gcoin:Text.text"), "+30");
    // the panel's button unfreezes time and opens the level selection
    EXPECT_EQ(r.last("#level"), "LevelSelection");
    // The click at 1.3 came while the time scale was 0, so scripted events go on while the game is
    // frozen.
    EXPECT_EQ(r.last("#timescale"), 1);

    {
        sl::PrefStore store;
        store.open(prefs);
        // 120 coins held before plus the 30 won; winning also moves the unlocked count from 3 to
        // 4.
        EXPECT_EQ(store.getInt("Gcoin"), 150);
        EXPECT_EQ(store.getInt("levelsUnlocked"), 4);
    }
    std::filesystem::remove(prefs);
}

} // namespace
