/*
 * Checks what happens when something enters a level's goal: the score, the coins and unlocked
 * level it stores, the win panel and the frozen clock, plus the hint, floating text and minimap
 * that accompany a level. The fixture links a goal and a health bar to each other, so damage taken
 * through the bar reaches the goal's score. A test sets the death count, calls Enter with a tagged
 * object, then reads the labels, the stored values and the time scale. Since a win stops the
 * clock, a test that goes on to measure time or win again has to set the scale back to 1. One test
 * forks a child process and kills it in the middle of a win to show that the stored values change
 * together or not at all.
 */
#include "game/core/GameLayers.h"
#include "tests/support/ServicedScene.h"
#include "game/flow/CheckWin.h"
#include "game/flow/GameComplete.h"
#include "game/flow/ObjectiveHint.h"
#include "game/flow/ScoreTextScript.h"
#include "game/flow/MinMapFollow.h"
#include "game/player/HealthBar.h"

#include "engine/prefs/PrefStore.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>
#include <string>

using namespace game;

namespace {

struct GoalFixture : ::testing::Test {
    sltest::ServicedScene scene;
    CheckWin* win = nullptr;
    HealthBar* bar = nullptr;
    sl::Text* score = nullptr;
    sl::Text* coins = nullptr;
    sl::SceneObject* panel = nullptr;
    sl::SceneObject* player = nullptr;

    void SetUp() override {
        GameLayers::install();
        player = &scene.createObject("Player");
        player->tag = "Player";
        panel = &scene.createObject("WinPanel");
        panel->setActive(false);
        sl::SceneObject& hb = scene.createObject("HealthBar");
        bar = &hb.addComponent<HealthBar>();
        score = &scene.createObject("Score", &hb.transform()).addComponent<sl::Text>();
        coins = &scene.createObject("Gcoin", &hb.transform()).addComponent<sl::Text>();
        bar->Score = score;
        bar->Gcoin = coins;
    }
    void TearDown() override { scene.time().setTimeScale(1); }
    // Builds a goal wired to the shared panel and bar and runs one frame, so its start-up has
    // happened before the caller uses it. Each call points the bar at the newest goal; callers
    // that loop destroy the old one themselves.
    CheckWin& makeGoal(int total, int level) {
        // Goal and bar refer to each other, so all fields and both links are set within one batch,
        // before the first frame runs.
        scene.beginBatch();
        win = &scene.createObject("Goal").addComponent<CheckWin>();
        win->TotalEnemy = total;
        win->levelno = level;
        win->WinPanel = panel;
        win->healthbarPointSystem = bar;
        bar->pointsystem = win;
        scene.endBatch();
        frames(1);
        return *win;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.tick(1.0f / 60);
    }
};

TEST_F(GoalFixture, ScoresPaysAndUnlocks) {
    // The rows fit points = 2000 + 50 x enemies x level - 10 x damage. The worked example gives
    // 2000 + 1500 - 450 = 3050. Coins are a hundredth of that, cut towards zero, so -1950 costs 19
    // coins and not 20. The unlock count becomes the larger of the stored one and level + 1.
    struct Case {
        const char* what;
        int enemies, level, damage, storedCoins, storedUnlocked;
        int points, coins, coinsAfter, unlockedAfter;
        const char* scoreText;
        const char* coinText;
    };
    const Case cases[] = {
        {"worked example", 10, 3, 45, 120, 3, 3050, 30, 150, 4, "Score +3050", "+30"},
        {"no damage", 4, 2, 0, 0, 2, 2400, 24, 24, 3, "Score +2400", "+24"},
        {"replaying an earlier level pays but unlocks nothing", 6, 2, 10, 50, 5, 2500, 25, 75, 5, "Score +2500", "+25"},
        {"heavy damage gives a negative score that lowers the total", 1, 1, 400, 100, 1, -1950, -19, 81, 2, "Score +-1950", "+-19"},
        {"absent unlock count reads 0", 0, 7, 0, 0, 0, 2000, 20, 20, 8, "Score +2000", "+20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.prefs().deleteAll();
        // A stored value of 0 in the table means the key is absent, not that a 0 is written.
        if (c.storedCoins) scene.prefs().setInt("Gcoin", c.storedCoins);
        if (c.storedUnlocked) scene.prefs().setInt("levelsUnlocked", c.storedUnlocked);
        panel->setActive(false);
        scene.time().setTimeScale(1);
        CheckWin& w = makeGoal(c.enemies, c.level);
        // Must follow makeGoal, which links the bar to this goal. The damage count belongs to the
        // goal: the bar is kept from row to row, yet the second row scores 2400 with no trace of
        // the first row's 45.
        bar->TakeDamage(float(c.damage));
        w.Deadenemy = c.enemies;
        w.Enter(*player);
        EXPECT_EQ(w.Points, c.points);
        EXPECT_EQ(w.Gcoin, c.coins);
        EXPECT_EQ(score->text, c.scoreText);
        EXPECT_EQ(coins->text, c.coinText);
        EXPECT_EQ(scene.prefs().getInt("Gcoin"), c.coinsAfter);
        EXPECT_EQ(scene.prefs().getInt("levelsUnlocked"), c.unlockedAfter);
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_EQ(scene.time().timeScale(), 0.0f);
        // a second entry (another collider of the player) stores the same again
        w.Enter(*player);
        // Adding the coins afresh on each entry would take the worked example from 150 to 180
        // here.
        EXPECT_EQ(scene.prefs().getInt("Gcoin"), c.coinsAfter);
        EXPECT_EQ(scene.prefs().getInt("levelsUnlocked"), c.unlockedAfter);
        scene.destroy(w.object());
        frames(1);
    }
}

// A win stores its coins and the next level in one transaction: a process killed between the
// two writes, or after both but before the commit, leaves the file with neither.
TEST_F(GoalFixture, AWinKilledBetweenItsWritesStoresNothingAndAWholeWinStoresBoth) {
    // The process id keeps test runs going on at the same time out of each other's file.
    const std::string file = ::testing::TempDir() + "sl_win_" + std::to_string(::getpid()) + ".db";
    struct Case {
        const char* what;
        int killAfterWrite; // 0: let the win finish
        int coinsAfter, unlockedAfter;
    };
    // Level 2, four enemies, no damage: 2400 points, 24 coins; 100 coins and 2 levels stored before.
    const Case cases[] = {
        {"killed after the coins", 1, 100, 2},
        {"killed after the unlock, before the commit", 2, 100, 2},
        {"a whole win", 0, 124, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(file);
        {
            // Lives in its own scope so that the store is closed before the fork and the child
            // opens the file for itself.
            sl::PrefStore before;
            ASSERT_TRUE(before.open(file));
            before.setInt("Gcoin", 100);
            before.setInt("levelsUnlocked", 2);
        }
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child leaves through _exit with a code of its own, 3 for a store that will not
            // open and 4 for a wrong number of writes, so it never runs on into the parent's
            // checks or the fixture's teardown.
            if (!scene.prefs().open(file)) ::_exit(3);
            int writes = 0;
            // Runs after each single write, while the win's transaction is still open. SIGKILL
            // cannot be caught, so no destructor or rollback code gets a chance to tidy the file.
            scene.prefs().setAfterWriteHook([&](const std::string&) {
                if (++writes == c.killAfterWrite) ::raise(SIGKILL);
            });
            CheckWin& w = makeGoal(4, 2);
            w.Deadenemy = 4;
            w.Enter(*player);
            ::_exit(writes == 2 ? 0 : 4);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        if (c.killAfterWrite) {
            // Makes sure the child died by the kill. One that failed earlier would also leave 100
            // and 2 behind and pass the checks below.
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        sl::PrefStore after;
        ASSERT_TRUE(after.open(file));
        EXPECT_EQ(after.getInt("Gcoin"), c.coinsAfter);
        EXPECT_EQ(after.getInt("levelsUnlocked"), c.unlockedAfter);
    }
    std::filesystem::remove(file);
}

TEST_F(GoalFixture, OnlyThePlayerWinsAndOnlyWithTheExactCount) {
    CheckWin& w = makeGoal(3, 1);
    sl::SceneObject& enemy = scene.createObject("Enemy");
    enemy.tag = "Enemy";
    sl::SceneObject& car = scene.createObject("Car");
    car.tag = "Car";
    // The count is right here, so only the tag can turn the enemy and the car away.
    w.Deadenemy = 3;
    w.Enter(enemy);
    w.Enter(car);
    EXPECT_FALSE(panel->activeSelf());
    w.Deadenemy = 2; // not yet
    w.Enter(*player);
    EXPECT_FALSE(panel->activeSelf());
    w.Deadenemy = 4; // more deaths than the goal expects never win
    w.Enter(*player);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(scene.prefs().hasKey("levelsUnlocked"));
    EXPECT_EQ(scene.time().timeScale(), 1.0f);
    // The refused entries must not have used up the goal: the right count still wins afterwards.
    w.Deadenemy = 3;
    w.Enter(*player);
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(GoalFixture, CoinAndScoreSumsSaturate) {
    // The product of two INT_MAX values and 50 does not even fit in 64 bits, so the limit has to
    // hold inside the calculation and not just on its result.
    EXPECT_EQ(CheckWin::score(INT_MAX, INT_MAX, 0), INT_MAX);
    EXPECT_EQ(CheckWin::score(0, 1, INT_MAX), INT_MIN);
    // This win is worth 2000 + 50 x 10 x 3 = 3500 points, 35 coins, where only 5 more fit.
    scene.prefs().setInt("Gcoin", INT_MAX - 5);
    scene.prefs().setInt("levelsUnlocked", INT_MAX);
    CheckWin& w = makeGoal(10, 3);
    w.Deadenemy = 10;
    w.Enter(*player);
    EXPECT_EQ(scene.prefs().getInt("Gcoin"), INT_MAX);
    EXPECT_EQ(scene.prefs().getInt("levelsUnlocked"), INT_MAX);
}

TEST_F(GoalFixture, AGoalThatCanNeverBeWonIsReportedOnceAtStart) {
    for (int i = 0; i < 2; ++i) {
        sl::SceneObject& e = scene.createObject("Enemy" + std::to_string(i));
        e.tag = "Enemy";
        scene.createObject("Arm", &e.transform()).tag = "Enemy"; // a body part is not another enemy
    }
    struct Case {
        int total;
        bool logged;
    };
    // The scene holds two enemies. A total of 0 is met before any death, so it is not reported; 3
    // is more than can die, and no count reaches -1.
    for (Case c : {Case{2, false}, Case{0, false}, Case{3, true}, Case{-1, true}}) {
        SCOPED_TRACE(c.total);
        sl::Log::clearRecent();
        CheckWin& w = makeGoal(c.total, 1);
        // Further frames after the one in makeGoal, so a message repeated on each frame would be
        // counted more than once.
        frames(2);
        int lines = 0;
        for (const std::string& l : sl::Log::recent())
            if (l.find("cannot be won") != std::string::npos) {
                ++lines;
                EXPECT_NE(l.find("waits for " + std::to_string(c.total) + " enemies"), std::string::npos) << l;
                EXPECT_NE(l.find("holds 2"), std::string::npos) << l;
            }
        EXPECT_EQ(lines, c.logged ? 1 : 0);
        scene.destroy(w.object());
        frames(1);
    }
}

TEST_F(GoalFixture, ADrivingGoalWinsOnACarAtOnce) {
    GameComplete& g = scene.createObject("Finish").addComponent<GameComplete>();
    g.WinPanel = panel;
    frames(1);
    // The player's tag, which wins at the other kind of goal, does nothing here.
    g.Enter(*player);
    EXPECT_FALSE(panel->activeSelf());
    sl::SceneObject& car = scene.createObject("Car");
    car.tag = "Car";
    g.Enter(car);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(scene.time().timeScale(), 0.0f);
    EXPECT_FALSE(scene.prefs().hasKey("Gcoin"));
}

TEST_F(GoalFixture, ObjectiveHintShowsForTwoSecondsAndASecondPressHides) {
    sl::SceneObject& obj = scene.createObject("ObjectivePanel");
    obj.setActive(false);
    ObjectiveHint& hint = scene.createObject("ObjectiveButton").addComponent<ObjectiveHint>();
    hint.Objectivepanel = &obj;
    frames(1);
    hint.Hint();
    EXPECT_TRUE(obj.activeSelf());
    frames(60); // one second
    EXPECT_TRUE(obj.activeSelf());
    hint.Hint(); // second press within 2 s
    EXPECT_FALSE(obj.activeSelf());
    hint.Hint(); // reopened: the first press's fade still hides it at 2 s
    EXPECT_TRUE(obj.activeSelf());
    // 122 frames since the first press, just over 2 s, but only about 1 s since the reopening, so
    // it is the first press's timer that hides the panel.
    frames(62);
    EXPECT_FALSE(obj.activeSelf());
}

TEST_F(GoalFixture, FloatingTextRisesFadesAndFreezesWithTime) {
    sl::SceneObject& t = scene.createObject("ScoreText");
    sl::TextMesh& mesh = t.addComponent<sl::TextMesh>();
    t.addComponent<ScoreTextScript>();
    // The text destroys itself at the end, so the handle is what tells whether t may still be
    // used.
    sl::Handle<sl::SceneObject> alive(&t);
    scene.time().setTimeScale(0); // made while the game is frozen
    // Two seconds of frames, twice the text's lifetime, must neither move nor fade it while the
    // scale is 0.
    frames(120);
    ASSERT_TRUE(alive);
    EXPECT_FLOAT_EQ(t.transform().position().y, 0.0f);
    EXPECT_FLOAT_EQ(mesh.color.rgba.w, 1.0f);
    scene.time().setTimeScale(1);
    frames(30);
    ASSERT_TRUE(alive);
    // Half a second at one unit per second up and one full alpha per second down. The tolerance is
    // a little over one frame's step of 0.017.
    EXPECT_NEAR(t.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(mesh.color.rgba.w, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(mesh.color.rgba.x, 1.0f);
    // 62 running frames in all, just past the one second at which the alpha reaches 0.
    frames(32);
    EXPECT_FALSE(alive);
}

TEST_F(GoalFixture, MinimapCameraFollowsAboveAndTurnsWithTheHeading) {
    // A yaw of 90 degrees turns the player's forward from +z to +x.
    player->transform().setPositionAndRotation({3, 0, 4}, sl::Transform::fromEuler({0, 90, 0}));
    MinMapFollow& m = scene.createObject("MinimapCamera").addComponent<MinMapFollow>();
    m.Player = player;
    m.offset = {0, 30, 0};
    frames(1);
    const sl::Transform& t = m.transform();
    EXPECT_NEAR(glm::distance(t.position(), glm::vec3(3, 30, 4)), 0.0f, 1e-4f);
    // looking straight down, with the player's forward (+x) at the top of the picture
    EXPECT_NEAR(glm::distance(t.forward(), glm::vec3(0, -1, 0)), 0.0f, 1e-4f);
    // Forward points straight down whatever the heading, so only the up vector shows that the
    // camera turned with the player.
    EXPECT_NEAR(glm::distance(t.up(), glm::vec3(1, 0, 0)), 0.0f, 1e-4f);
}

} // namespace
