// A player who starts a campaign level and does nothing for ten seconds (reading the objective,
// finding the controls) is still alive, on Hard too, where the soldiers aim and react best and
// hit hardest.
#include "../ScenarioRun.h"

#include "engine/prefs/PrefStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

class StandStill : public ::testing::TestWithParam<const char*> {};

TEST_P(StandStill, TenSecondsOnHardDoNotLoseTheLevel) {
    const std::string level = GetParam();
    const std::string prefs = (std::filesystem::temp_directory_path() /
                               ("strikeline-standstill-" + level + "-" + std::to_string(getpid()) + ".db"))
                                  .string();
    std::filesystem::remove(prefs);
    {
        sl::PrefStore store;
        ASSERT_TRUE(store.open(prefs));
        store.setInt("Difficulty", 2);
    }

    ScenarioRun::Options o;
    o.level = level;
    o.seconds = 10;
    o.every = 60;
    o.watches = {"/Player:Myplayer.dead", "/Player:PlayerHealth.currentHealth"};
    o.extraArgs = {"--prefs", prefs};
    const ScenarioRun r(o);
    std::filesystem::remove(prefs);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    ASSERT_FALSE(r.frames().empty());
    for (const auto& f : r.frames()) {
        SCOPED_TRACE(f.dump());
        EXPECT_FALSE(f["watch"]["/Player:Myplayer.dead"].get<bool>());
    }
    EXPECT_GT(r.last("/Player:PlayerHealth.currentHealth").get<float>(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Campaign, StandStill, ::testing::Values("level1", "level2", "level3", "level4", "level5"));

} // namespace
