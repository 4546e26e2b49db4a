// The difficulty setting, chosen in the main menu's settings and in the pause menu's, kept in the
// preference store and felt by the soldiers of the level.
#include "../ScenarioRun.h"

#include "engine/prefs/PrefStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

using nlohmann::json;

namespace {

const std::string kMenuList = "/Canvas/Settings/Window/Pages/Sound/Difficulty/List:Dropdown";
const std::string kPauseList = "/HUD/PauseMenu/Settings/Window/Pages/Sound/Difficulty/List:Dropdown";
// A village soldier's rifle, in the socket that carries it before his chest.
const std::string kGun = "/SentrySouth/Hips/Spine/Chest/socketRightHand/Gun:RaycastWeapon.damage";

struct Store {
    std::string path = (std::filesystem::temp_directory_path() /
                        ("strikeline-difficulty-" + std::to_string(getpid()) + ".db"))
                           .string();
    Store() { std::filesystem::remove(path); }
    ~Store() { std::filesystem::remove(path); }
    int difficulty() {
        sl::PrefStore store;
        store.open(path);
        return store.hasKey("Difficulty") ? store.getInt("Difficulty") : -1;
    }
};

ScenarioRun play(const std::string& level, const Store& s, double seconds, std::vector<std::string> watches,
                 json events) {
    ScenarioRun::Options o;
    o.level = level;
    o.seconds = seconds;
    o.every = 3;
    o.watches = std::move(watches);
    o.events = std::move(events);
    o.extraArgs = {"--prefs", s.path};
    return ScenarioRun(o);
}

TEST(DifficultySetting, ChosenInTheMainMenuItIsStoredShownInThePauseMenuAndScalesTheSoldiersDamage) {
    Store s;
    // A fresh install plays Normal; the player picks Hard on the main menu's settings.
    ScenarioRun menu = play("MainMenu", s, 0.5, {kMenuList + ".value"},
                            json::array({{{"at", 0.1}, {"call", "/Canvas:MainMenuManager.Settings"}},
                                         {{"at", 0.1}, {"call", "/Canvas:MainMenuManager.SelectSound"}},
                                         {{"at", 0.3}, {"call", kMenuList + ".setValue"}, {"args", {2}}}}));
    ASSERT_EQ(menu.exitCode(), 0) << menu.errors();
    EXPECT_EQ(menu.at(0.2, kMenuList + ".value"), 1);
    EXPECT_EQ(menu.last(kMenuList + ".value"), 2);
    EXPECT_EQ(s.difficulty(), 2);

    // In the village the soldiers' rifles hit harder (4 points a hit on Normal); the pause
    // menu shows Hard, and switching to Easy there softens them at once.
    ScenarioRun village =
        play("level2", s, 0.8, {kPauseList + ".value", kGun},
             json::array({{{"at", 0.2}, {"call", "/HUD/PauseMenu:PauseMenuScript.PauseGame"}},
                          {{"at", 0.2}, {"call", "/HUD/PauseMenu:PauseMenuScript.Settings"}},
                          {{"at", 0.2}, {"call", "/HUD/PauseMenu:PauseMenuScript.SelectSound"}},
                          {{"at", 0.5}, {"call", kPauseList + ".setValue"}, {"args", {0}}},
                          {{"at", 0.5}, {"call", "/HUD/PauseMenu:PauseMenuScript.ResumeGame"}}}));
    ASSERT_EQ(village.exitCode(), 0) << village.errors();
    EXPECT_NEAR(village.num(0.1, kGun), 4 * 1.4, 1e-4);
    EXPECT_EQ(village.at(0.4, kPauseList + ".value"), 2);
    EXPECT_EQ(village.last(kPauseList + ".value"), 0);
    EXPECT_NEAR(village.num(0.7, kGun), 4 * 0.6, 1e-4);
    EXPECT_EQ(s.difficulty(), 0);
}

} // namespace
