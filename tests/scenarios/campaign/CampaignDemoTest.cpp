// Each campaign level played by its demo script. A combat level, from a fresh start: the goal is
// reached, the coins are paid into the store and the next level is unlocked. The last level is
// won by driving a car into its goal, which ends the campaign without touching the store.
#include "../ScenarioRun.h"

#include "engine/prefs/PrefStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

struct Demo {
    const char* level;
    int levelno;
    double seconds; // game time the demo needs, with a little to spare
    bool drives = false; // the goal is a driving goal: no score, no coins, no unlocking
};

class CampaignDemo : public ::testing::TestWithParam<Demo> {};

TEST_P(CampaignDemo, WinsAndSettlesTheStore) {
    const Demo d = GetParam();
    const std::string prefs =
        (std::filesystem::temp_directory_path() / ("strikeline-demo-" + std::string(d.level) + "-" + std::to_string(getpid()) + ".db"))
            .string();
    std::filesystem::remove(prefs);
    if (d.drives) {
        // As a player arrives here: the earlier levels won, their coins banked.
        {
            sl::PrefStore store;
            store.open(prefs);
            store.setInt("Gcoin", 120);
            store.setInt("levelsUnlocked", d.levelno);
        }

        ScenarioRun::Options o;
        o.level = d.level;
        o.seconds = d.seconds;
        o.every = 30;
        o.watches = {"#level", "/FinishHUD/WinPanel.active", "/HUD/WinPanel.active", "/Sedan/Seat/Player:EnterExitCar.entered"};
        o.extraArgs = {"--prefs", prefs, "--script", std::string(STRIKELINE_SOURCE_DIR) + "/data/demos/" + d.level + ".json"};
        ScenarioRun r(o);
        ASSERT_EQ(r.exitCode(), 0) << r.errors();
        // The demo waits for the win, looks at the panel for a moment and presses Continue.
        double won = -1;
        for (const nlohmann::json& f : r.frames())
            if (won < 0 && f["watch"]["/FinishHUD/WinPanel.active"] == true) won = f["time"].get<double>();
        ASSERT_GT(won, 0) << "the finish panel never opened";
        EXPECT_EQ(r.at(won, "/HUD/WinPanel.active"), false); // the combat win panel stays shut
        EXPECT_EQ(r.at(won, "/Sedan/Seat/Player:EnterExitCar.entered"), true); // won from the driver's seat
        EXPECT_EQ(r.last("#level"), "MainMenu");

        {
            sl::PrefStore store;
            store.open(prefs);
            EXPECT_EQ(store.getInt("Gcoin"), 120);
            EXPECT_EQ(store.getInt("levelsUnlocked"), d.levelno);
        }
        std::filesystem::remove(prefs);
        return;
    }

    ScenarioRun::Options o;
    o.level = d.level;
    o.seconds = d.seconds;
    o.every = 30;
    o.watches = {"/HUD/WinPanel.active", "/Goal:CheckWin.Points", "/Goal:CheckWin.Gcoin"};
    o.extraArgs = {"--prefs", prefs, "--script", std::string(STRIKELINE_SOURCE_DIR) + "/data/demos/" + d.level + ".json"};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    ASSERT_EQ(r.last("/HUD/WinPanel.active"), true);
    const int coins = r.last("/Goal:CheckWin.Gcoin").get<int>();
    EXPECT_GT(coins, 0);
    EXPECT_EQ(coins, r.last("/Goal:CheckWin.Points").get<int>() / 100);

    {
        sl::PrefStore store;
        store.open(prefs);
        EXPECT_EQ(store.getInt("Gcoin"), coins);
        EXPECT_EQ(store.getInt("levelsUnlocked"), d.levelno + 1);
    }
    std::filesystem::remove(prefs);
}

// The first level changed after its demo was recorded: the player now starts a few metres on,
// so the replay strays from the stored track and the run fails naming the first frame.
TEST(CampaignDemo, AReplayAgainstAChangedLevelNamesTheFrameWherePlayDiverged) {
    const std::string src = std::string(STRIKELINE_SOURCE_DIR) + "/data/";
    nlohmann::json level;
    std::ifstream(src + "levels/level1.json") >> level;
    for (nlohmann::json& o : level["objects"])
        if (o.value("name", "") == "Player") o["position"] = {0, 0, -4};
    const std::string changed = (std::filesystem::temp_directory_path() / ("strikeline-changed-" + std::to_string(getpid()) + ".json")).string();
    std::ofstream(changed) << level.dump();

    ScenarioRun::Options o;
    o.level.clear();
    o.seconds = 3;
    o.every = 60;
    o.extraArgs = {"--level-file", changed, "--script", src + "demos/level1.json"};
    ScenarioRun r(o);
    std::filesystem::remove(changed);
    EXPECT_EQ(r.exitCode(), 1);
    bool told = false;
    for (const std::string& l : r.logs())
        if (l.rfind("script: play diverged at frame 60: /Player.position reads", 0) == 0) told = true;
    EXPECT_TRUE(told) << r.errors();
}

INSTANTIATE_TEST_SUITE_P(Levels, CampaignDemo, ::testing::Values(Demo{"level1", 1, 40}, Demo{"level2", 2, 48}, Demo{"level3", 3, 40}, Demo{"level4", 4, 40}, Demo{"level5", 5, 15, true}),
                         [](const ::testing::TestParamInfo<Demo>& i) { return std::string(i.param.level); });

} // namespace
