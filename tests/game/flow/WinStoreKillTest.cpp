// kill -9 in a loop while one process wins level after level and another writes settings into
// the same store: every state the file is left in holds whole wins only. The suite runs a few
// cycles; STRIKELINE_KILL_CYCLES=N runs more (the reliability figures use 1,000).
#include "game/core/GameLayers.h"
#include "game/flow/CheckWin.h"

#include "engine/assets/EngineServices.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Wins for ever: each win is of the newest open level with no enemies and no damage, 2000
// points, 20 coins, so a store of whole wins holds Gcoin = 20 x (levelsUnlocked - 1).
[[noreturn]] void winForever(const std::string& file) {
    sl::Runtime runtime;
    sl::EngineServices::provide(runtime);
    if (!runtime.prefs().open(file)) ::_exit(3);
    game::GameLayers::install();
    for (;;) {
        sl::Scene scene{runtime};
        sl::SceneObject& player = scene.createObject("Player");
        player.tag = "Player";
        game::CheckWin& w = scene.createObject("Goal").addComponent<game::CheckWin>();
        w.TotalEnemy = 0;
        w.levelno = std::max(1, scene.prefs().getInt("levelsUnlocked"));
        scene.tick(1.0f / 60);
        w.Enter(player);
    }
}

[[noreturn]] void writeSettingsForever(const std::string& file, unsigned seed) {
    sl::PrefStore s;
    if (!s.open(file)) ::_exit(3);
    std::mt19937 rng(seed);
    for (int i = 0;; ++i) {
        s.setFloat("volume", float(rng() % 100) / 100.0f);
        s.setInt("JumpSize", int(rng() % 50));
        if (i % 7 == 0) s.writeTogether([&] {
            s.setFloat("Jumpx", float(rng() % 640));
            s.setFloat("Jumpy", float(rng() % 360));
        });
    }
}

TEST(WinStoreKill, EveryStateLeftByKillNineHoldsWholeWinsOnly) {
    const char* env = std::getenv("STRIKELINE_KILL_CYCLES");
    const int cycles = env ? std::max(1, std::atoi(env)) : 15;
    const std::string file = ::testing::TempDir() + "sl_win_kill_" + std::to_string(::getpid()) + ".db";
    std::filesystem::remove(file);
    std::mt19937 rng(36);
    int lastWins = 0, cyclesWithNewWins = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        const pid_t winner = ::fork();
        ASSERT_GE(winner, 0);
        if (winner == 0) winForever(file);
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) writeSettingsForever(file, unsigned(cycle));
        std::this_thread::sleep_for(std::chrono::microseconds(5000 + rng() % 60000));
        ::kill(winner, SIGKILL);
        ::kill(writer, SIGKILL);
        int status = 0;
        ::waitpid(winner, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the winner ended on its own: " << status;
        ::waitpid(writer, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own: " << status;

        sl::PrefStore after;
        ASSERT_TRUE(after.open(file)) << "cycle " << cycle;
        const int unlocked = after.getInt("levelsUnlocked");
        const int coins = after.getInt("Gcoin");
        const int wins = unlocked > 0 ? unlocked - 1 : 0;
        ASSERT_EQ(coins, 20 * wins) << "cycle " << cycle << ": " << coins << " coins for " << wins << " levels opened";
        ASSERT_GE(wins, lastWins) << "cycle " << cycle << ": a committed win was lost";
        cyclesWithNewWins += wins > lastWins;
        lastWins = wins;
    }
    std::printf("kill -9 cycles: %d, whole wins stored: %d (in %d cycles), partial wins: 0\n", cycles, lastWins,
                cyclesWithNewWins);
    std::filesystem::remove(file);
}

} // namespace
