// The main menu, the level selection and the pause menu played headless, with preference
// files carried from run to run.
#include "../ScenarioRun.h"

#include "engine/prefs/PrefStore.h"
#include "engine/prefs/SqliteDatabase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

using nlohmann::json;

namespace {

// Both settings windows hold the same sensitivity page under different roots; tests append the
// slider's name to one of these prefixes.
const std::string kSens = "/Canvas/Settings/Window/Pages/Sens/";
const std::string kPauseSens = "/HUD/PauseMenu/Settings/Window/Pages/Sens/";

// A preference file of the test's own, set up and read back in this process.
struct PrefsFile {
    // Holds the process id and the running test's name, so neither parallel processes nor two
    // tests of one process meet in the same file. The constructor asks the test framework for that
    // name, so an object of this type can only be made while a test is running.
    std::string path;
    PrefsFile() {
        path = (std::filesystem::temp_directory_path() /
                ("strikeline-menus-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db"))
                   .string();
        // A file left by an interrupted run would otherwise pass for a player's existing settings
        // and spoil the tests of a first start.
        std::filesystem::remove(path);
    }
    ~PrefsFile() { std::filesystem::remove(path); }
    // The store lives only for the length of the call, so the changes are made and the file is
    // closed again before the next run starts.
    void edit(const std::function<void(sl::PrefStore&)>& fn) {
        sl::PrefStore store;
        store.open(path);
        fn(store);
    }
    // Opens the store afresh, so the callback sees what is in the file and not what an earlier
    // object remembered. Its result is returned by value and stays valid after the store is
    // closed.
    template <class F>
    auto read(F fn) {
        sl::PrefStore store;
        store.open(path);
        return fn(store);
    }
};

json key(double at, const char* name, bool down) { return {{"at", at}, {"key", name}, {"down", down}}; }
// Adds a press and its release 0.05 seconds later, so that the next call is a new press and not a
// key still held down.
void addEscape(json& events, double at) {
    events.push_back(key(at, "Escape", true));
    events.push_back(key(at + 0.05, "Escape", false));
}

// Plays one level from its start with the given store. Nothing but the file behind f carries over
// between two calls, which is what lets a test show that a setting or a win survived a restart.
ScenarioRun play(const std::string& level, const PrefsFile& f, double seconds, std::vector<std::string> watches,
                 json events = json::array()) {
    ScenarioRun::Options o;
    o.level = level;
    o.seconds = seconds;
    o.every = 3;
    o.watches = std::move(watches);
    o.events = events;
    o.extraArgs = {"--prefs", f.path};
    return ScenarioRun(o);
}

TEST(MainMenu, FirstStartWritesTheDefaultsAndTheSecondReadsThemBack) {
    PrefsFile f;
    ScenarioRun first = play("MainMenu", f, 0.2,
                             {kSens + "Tps/Slider:Slider.value", kSens + "FpsAds/Slider:Slider.value", "/Canvas/Coins/Gcoin:Text.text",
                              "/Canvas/Settings/Window/Pages/Graphics/Quality/List:Dropdown.value"});
    ASSERT_EQ(first.exitCode(), 0) << first.errors();
    EXPECT_EQ(first.last(kSens + "Tps/Slider:Slider.value"), 2); // the sliders start mid-range
    EXPECT_EQ(first.last(kSens + "FpsAds/Slider:Slider.value"), 2);
    EXPECT_EQ(first.last("/Canvas/Coins/Gcoin:Text.text"), "0");
    EXPECT_EQ(first.last("/Canvas/Settings/Window/Pages/Graphics/Quality/List:Dropdown.value"), 2); // Ramsize 4096
    // The checks above read the widgets, these read the file: a default that was shown but not
    // saved would pass there and fail here.
    f.read([](sl::PrefStore& prefs) {
        EXPECT_EQ(prefs.getInt("Gcoin"), 0);
        EXPECT_EQ(prefs.getFloat("volume"), 1.0f);
        EXPECT_EQ(prefs.getInt("Graphics"), 2);
        // the store holds what the sliders show, so the pause menu and play agree with them
        for (const char* k : {"TpsSense", "TpsAdsSense", "FpsSense", "FpsAdsSense"}) EXPECT_EQ(prefs.getFloat(k), 2.0f) << k;
        // This value marks a store that has been through its first start. Tests that write it by
        // hand begin with a store whose defaults are not due any more.
        EXPECT_EQ(prefs.getFloat("first"), 1.0f);
        EXPECT_FALSE(prefs.hasKey("Brakex"));
        return 0;
    });
    // a level after that first menu uses and shows the same look speeds
    ScenarioRun level = play("sandbox", f, 0.1, {"/Player:Myplayer.Tpsense", "/Player:Myplayer.FpsAds", kPauseSens + "Tps/Slider:Slider.value"});
    ASSERT_EQ(level.exitCode(), 0) << level.errors();
    EXPECT_EQ(level.last("/Player:Myplayer.Tpsense"), 2);
    EXPECT_EQ(level.last("/Player:Myplayer.FpsAds"), 2);
    EXPECT_EQ(level.last(kPauseSens + "Tps/Slider:Slider.value"), 2);
    // the second start shows what is stored and writes none of the defaults again
    f.edit([](sl::PrefStore& prefs) {
        // These four values all differ from the defaults of 1, 2, 2 and 0, so a second start that
        // wrote its defaults again would fail the checks below.
        prefs.setFloat("volume", 0.25f);
        prefs.setFloat("TpsSense", 1.5f);
        prefs.setInt("Graphics", 0);
        prefs.setInt("Gcoin", 75);
    });
    ScenarioRun second = play("MainMenu", f, 0.2,
                              {kSens + "Tps/Slider:Slider.value", "/Canvas/Settings/Window/Pages/Sound/Volume/Slider:Slider.value",
                               "/Canvas/Coins/Gcoin:Text.text", "/Canvas/Settings/Window/Pages/Graphics/Quality/List:Dropdown.value"});
    ASSERT_EQ(second.exitCode(), 0) << second.errors();
    EXPECT_EQ(second.last(kSens + "Tps/Slider:Slider.value"), 1.5);
    EXPECT_EQ(second.last("/Canvas/Settings/Window/Pages/Sound/Volume/Slider:Slider.value"), 0.25);
    EXPECT_EQ(second.last("/Canvas/Coins/Gcoin:Text.text"), "75");
    EXPECT_EQ(second.last("/Canvas/Settings/Window/Pages/Graphics/Quality/List:Dropdown.value"), 0);
    f.read([](sl::PrefStore& prefs) {
        EXPECT_EQ(prefs.getFloat("volume"), 0.25f);
        EXPECT_EQ(prefs.getFloat("TpsSense"), 1.5f);
        // Not touched by the edit, so it still holds the 2 written by the first run.
        EXPECT_EQ(prefs.getFloat("FpsSense"), 2.0f);
        EXPECT_EQ(prefs.getInt("Graphics"), 0);
        return 0;
    });
}

TEST(MainMenu, RamsizeDecidesTheFirstGraphicsQuality) {
    // The two sides of the boundary: 2048 still gives quality 1, and one more gives 2.
    for (auto [ram, quality] : {std::pair{2048, 1}, std::pair{2049, 2}}) {
        SCOPED_TRACE(ram);
        PrefsFile f;
        // The value has to be in place at time 0, before the menu chooses the quality. The menu's
        // own 4096 would give 2, so the 2048 case fails if the event comes too late.
        ScenarioRun r = play("MainMenu", f, 0.1, {"#level"},
                             json::array({{{"at", 0}, {"set", "/Canvas:MainMenuManager.Ramsize"}, {"value", ram}}}));
        ASSERT_EQ(r.exitCode(), 0) << r.errors();
        EXPECT_EQ(f.read([](sl::PrefStore& prefs) { return prefs.getInt("Graphics"); }), quality);
    }
}

TEST(MainMenu, BackKeyClosesSettingsThenOpensAndClosesTheQuitPanel) {
    PrefsFile f;
    json ev = json::array({{{"at", 0.1}, {"click", "/Canvas/SettingsButton"}}});
    // The three presses meet three different states: at 0.3 the settings are open and close, at
    // 0.5 nothing is open and the quit panel comes up, at 0.7 that panel closes. The samples are
    // taken between the presses, when the key is up again.
    for (double t : {0.3, 0.5, 0.7}) addEscape(ev, t);
    ScenarioRun r = play("MainMenu", f, 0.9, {"/Canvas/Settings.active", "/Canvas/QuitPanel.active", "#level"}, ev);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_EQ(r.at(0.25, "/Canvas/Settings.active"), true);
    EXPECT_EQ(r.at(0.45, "/Canvas/Settings.active"), false);
    // The press that closed the settings must not open the quit panel as well.
    EXPECT_EQ(r.at(0.45, "/Canvas/QuitPanel.active"), false);
    EXPECT_EQ(r.at(0.65, "/Canvas/QuitPanel.active"), true);
    EXPECT_EQ(r.at(0.85, "/Canvas/QuitPanel.active"), false);
    EXPECT_EQ(r.last("#level"), "MainMenu");
}

TEST(MainMenu, TheBrakeLayoutIsPutBackOnEveryVisit) {
    PrefsFile f;
    f.edit([](sl::PrefStore& prefs) {
        // Neither this store nor the one in the first-start test holds the first-start mark. There
        // no brake position was created, while here the stored ones are overwritten. The jump
        // position is the control: it shows that the reset leaves other buttons where the player
        // put them.
        prefs.setFloat("Brakex", 300);
        prefs.setFloat("Brakey", 40);
        prefs.setFloat("Jumpx", 300);
    });
    ScenarioRun r = play("MainMenu", f, 0.1, {"#level"});
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    f.read([](sl::PrefStore& prefs) {
        EXPECT_EQ(prefs.getFloat("Brakex"), 5.0f);
        EXPECT_EQ(prefs.getFloat("Brakey"), 104.0f);
        EXPECT_EQ(prefs.getFloat("Jumpx"), 300.0f);
        return 0;
    });
}

TEST(MainMenu, DamagedSettingsAreClampedWithOneLineEach) {
    PrefsFile f;
    f.edit([](sl::PrefStore& prefs) {
        // Marks the store as already started, so the menu reads the values that follow as a
        // player's settings.
        prefs.setFloat("first", 1);
        prefs.setFloat("volume", -2);
        prefs.setInt("Graphics", 99);
        prefs.setString("TpsSense", "fast");
        prefs.setInt("FpsSense", 3);
    });
    {   // a value no API write can make: an infinite sensitivity in the file
        // SQLite reads 9e999, which is too large for a double, as infinity. The insert needs the
        // prefs table, so it must come after the edit that opened the store, and the block closes
        // the database before the run uses the file.
        sl::SqliteDatabase db;
        ASSERT_TRUE(db.open(f.path));
        ASSERT_TRUE(db.exec("INSERT OR REPLACE INTO prefs(key, value) VALUES('FpsAdsSense', 9e999)"));
    }
    // The checks below pick these paths by index, so a change of order here has to be made there
    // too.
    const std::vector<std::string> w = {kSens + "Tps/Slider:Slider.value", kSens + "Fps/Slider:Slider.value",
                                        kSens + "FpsAds/Slider:Slider.value",
                                        "/Canvas/Settings/Window/Pages/Sound/Volume/Slider:Slider.value",
                                        "/Canvas/Settings/Window/Pages/Graphics/Quality/List:Dropdown.value"};
    ScenarioRun r = play("MainMenu", f, 0.1, w);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_EQ(r.last(w[0]), 1);   // a text: the first value
    EXPECT_EQ(r.last(w[1]), 3);   // a whole number: taken as it is
    EXPECT_EQ(r.last(w[2]), 1);   // not finite: the first value
    EXPECT_EQ(r.last(w[3]), 0);   // negative volume: the nearest valid
    EXPECT_EQ(r.last(w[4]), 2);   // quality 99: the highest
    int lines = 0;
    // The comparison adds 1 for a log line that begins with the phrase and 0 for one that has it
    // further on or not at all.
    for (const std::string& l : r.logs()) lines += l.rfind("stored setting", 0) == 0;
    EXPECT_EQ(lines, 5);
    // The mended values must be in the file and not only on the sliders; that is what keeps the
    // next start quiet.
    f.read([](sl::PrefStore& prefs) {
        EXPECT_EQ(prefs.getFloat("volume"), 0.0f);
        EXPECT_EQ(prefs.getInt("Graphics"), 2);
        EXPECT_EQ(prefs.getFloat("TpsSense"), 1.0f);
        return 0;
    });
    // mended once: the next start is quiet
    ScenarioRun again = play("MainMenu", f, 0.1, w);
    for (const std::string& l : again.logs()) EXPECT_NE(l.rfind("stored setting", 0), 0u) << l;
}

TEST(LevelSelection, OnlyTheUnlockedLevelsCanBePressed) {
    PrefsFile f;
    f.edit([](sl::PrefStore& prefs) { prefs.setInt("levelsUnlocked", 3); });
    std::vector<std::string> w;
    // The names follow the order in which levels unlock, and the first slot is called sandbox in
    // this test level. With 3 unlocked, indexes 0 to 2 can be pressed and 3 to 9 cannot.
    const char* names[] = {"sandbox", "Level2", "Level3", "Level4", "Level5", "Level6", "Level7", "Level8", "Level9", "Level10"};
    for (const char* n : names) w.push_back(std::string("/Canvas/Levels/") + n + ":Button.interactable");
    ScenarioRun r = play("menutest", f, 0.1, w);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(r.last(w[std::size_t(i)]), i < 3) << names[i];
}

TEST(LevelSelection, ClosedCardsShowALockAndSayWhyWhenPressedAndTheChosenCardIsMarked) {
    PrefsFile f;
    // With two levels unlocked, level 3 is the first closed one, and winning level 2 is what opens
    // it; the message expected below names those two.
    f.edit([](sl::PrefStore& prefs) { prefs.setInt("levelsUnlocked", 2); });
    // Screen points (y up) of the cards of level 3 and level 1.
    auto tap = [](double at, float x, float y) {
        return json::array({{{"at", at}, {"pointer", "down"}, {"id", 1}, {"pos", {x, y}}},
                            {{"at", at + 0.05}, {"pointer", "up"}, {"id", 1}, {"pos", {x, y}}}});
    };
    // (before the level selection's interstitial comes up and covers the cards)
    json ev = tap(0.1, 400, 450);
    for (const json& e : tap(0.25, 880, 450)) ev.push_back(e);
    for (const json& e : tap(0.4, 400, 450)) ev.push_back(e); // the chosen card again
    const std::string c = "/Canvas/Levels/";
    ScenarioRun r = play("LevelSelection", f, 0.5,
                         {c + "level1/Lock.active", c + "level2/Lock.active", c + "level3/Lock.active", c + "level1/Selection.active",
                          c + "level3/Selection.active", "/Canvas/LockedMessage:Text.text", "/Canvas:LevelManager.Levelname"},
                         ev);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_EQ(r.at(0.2, c + "level1/Lock.active"), false);
    EXPECT_EQ(r.at(0.2, c + "level2/Lock.active"), false);
    EXPECT_EQ(r.at(0.2, c + "level3/Lock.active"), true);
    // an open card is chosen and marked
    EXPECT_EQ(r.at(0.2, "/Canvas:LevelManager.Levelname"), "level1");
    EXPECT_EQ(r.at(0.2, c + "level1/Selection.active"), true);
    EXPECT_EQ(r.at(0.2, "/Canvas/LockedMessage:Text.text"), "");
    // a closed card says what opens it and changes nothing
    EXPECT_EQ(r.at(0.35, "/Canvas/LockedMessage:Text.text"), "Win Village at Dusk to open Harbour");
    // The refused tap must leave the earlier choice alone, both the stored name and the mark on
    // the card.
    EXPECT_EQ(r.at(0.35, "/Canvas:LevelManager.Levelname"), "level1");
    EXPECT_EQ(r.at(0.35, c + "level3/Selection.active"), false);
    EXPECT_EQ(r.at(0.35, c + "level1/Selection.active"), true);
    // pressing an open card, even the one already chosen, clears the message
    EXPECT_EQ(r.last("/Canvas/LockedMessage:Text.text"), "");
    EXPECT_EQ(r.last("/Canvas:LevelManager.Levelname"), "level1");
}

TEST(LevelSelection, AFreshStoreOpensTheFirstLevelAndTheBackKeyWaitsForTheLoad) {
    PrefsFile f;
    // Start is pressed at 0.2 and the back key follows at 0.22 and 0.26, while the level is still
    // loading. A back key that was obeyed there would leave some other level than level1 at the
    // end.
    json ev = json::array({{{"at", 0.1}, {"click", "/Canvas/Levels/level1"}}, {{"at", 0.2}, {"click", "/Canvas/Start"}}});
    for (double t : {0.22, 0.26}) addEscape(ev, t);
    ScenarioRun r = play("LevelSelection", f, 1.0,
                         {"#level", "/Canvas:LevelManager.Levelname", "/Canvas/LoadingPanel.active",
                          "/Canvas/LoadingPanel/Bar/Fill:Image.fillAmount", "/Canvas/Levels/level1:Button.interactable"},
                         ev);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_EQ(r.at(0.05, "/Canvas/Levels/level1:Button.interactable"), true);
    EXPECT_EQ(r.at(0.15, "/Canvas:LevelManager.Levelname"), "level1");
    // The store began empty, so this 1 was written by the run itself.
    EXPECT_EQ(f.read([](sl::PrefStore& prefs) { return prefs.getInt("levelsUnlocked"); }), 1);
    EXPECT_EQ(r.last("#level"), "level1"); // the back key during the load was ignored
}

TEST(PauseMenu, BackKeyPausesClosesSettingsAndResumes) {
    PrefsFile f;
    json ev = json::array();
    // The key pauses at 0.1, closes the settings opened at 0.3 when pressed at 0.5, and resumes at
    // 0.7. One key thus closes the topmost panel first and leaves the pause only when nothing lies
    // over its menu.
    addEscape(ev, 0.1);
    ev.push_back({{"at", 0.3}, {"click", "/HUD/PauseMenu/Menu/Window/SettingsButton"}});
    for (double t : {0.5, 0.7}) addEscape(ev, t);
    ScenarioRun r = play("sandbox", f, 0.9, {"#timescale", "/HUD/PauseMenu/Menu.active", "/HUD/PauseMenu/Settings.active"}, ev);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_EQ(r.at(0.05, "#timescale"), 1);
    EXPECT_EQ(r.at(0.25, "#timescale"), 0);
    EXPECT_EQ(r.at(0.25, "/HUD/PauseMenu/Menu.active"), true);
    EXPECT_EQ(r.at(0.45, "/HUD/PauseMenu/Settings.active"), true);
    EXPECT_EQ(r.at(0.65, "/HUD/PauseMenu/Settings.active"), false);
    EXPECT_EQ(r.at(0.65, "/HUD/PauseMenu/Menu.active"), true);
    // Closing the settings returns to the pause menu, so time has to stay stopped until the next
    // press.
    EXPECT_EQ(r.at(0.65, "#timescale"), 0);
    EXPECT_EQ(r.at(0.85, "/HUD/PauseMenu/Menu.active"), false);
    EXPECT_EQ(r.at(0.85, "#timescale"), 1);
}

TEST(PauseMenu, StoredSensitivitiesReachThePlayerAndASliderChangesThemAtOnce) {
    PrefsFile f;
    // Only two of the four look speeds are stored, and this level does not fill in the menu's
    // defaults, so the other two show what happens to a missing key.
    f.edit([](sl::PrefStore& prefs) {
        prefs.setFloat("TpsSense", 0.5f);
        prefs.setFloat("FpsAdsSense", 2.5f);
    });
    // The game is paused at 0.2 and the slider moves at 0.3, with no resume afterwards. The player
    // therefore has to receive the new speed while time stands still.
    json ev = json::array({{{"at", 0.2}, {"call", "/HUD/PauseMenu:PauseMenuScript.PauseGame"}},
                           {{"at", 0.2}, {"call", "/HUD/PauseMenu:PauseMenuScript.Settings"}},
                           {{"at", 0.3}, {"call", kPauseSens + "Tps/Slider:Slider.setValue"}, {"args", {3}}}});
    ScenarioRun r = play("sandbox", f, 0.4,
                         {"/Player:Myplayer.Tpsense", "/Player:Myplayer.FpsAds", "/Player:Myplayer.Fpsense", "#timescale"}, ev);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_EQ(r.at(0.05, "/Player:Myplayer.Tpsense"), 0.5);
    EXPECT_EQ(r.at(0.05, "/Player:Myplayer.FpsAds"), 2.5);
    EXPECT_EQ(r.at(0.05, "/Player:Myplayer.Fpsense"), 1); // a missing key keeps the player's own
    EXPECT_EQ(r.last("/Player:Myplayer.Tpsense"), 3);
    EXPECT_EQ(r.last("#timescale"), 0);
    // The same slider call also saved the value, without waiting for the settings to be closed.
    EXPECT_EQ(f.read([](sl::PrefStore& prefs) { return prefs.getFloat("TpsSense"); }), 3.0f);
}

TEST(PauseMenu, DeletingEverythingLeavesTheLevelAndTheNextMenuStartsFresh) {
    PrefsFile f;
    // None of the four values matches what a first start gives, so a leftover would be noticed in
    // the next menu.
    f.edit([](sl::PrefStore& prefs) {
        prefs.setFloat("first", 1);
        prefs.setFloat("TpsSense", 0.5f);
        prefs.setInt("Gcoin", 500);
        prefs.setInt("levelsUnlocked", 4);
    });
    ScenarioRun r = play("sandbox", f, 0.3, {"/Player:Myplayer.Tpsense", "#level"},
                         json::array({{{"at", 0.1}, {"call", "/HUD/PauseMenu:PauseMenuScript.Dele"}}}));
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    // The speed was read from the store when the level started, and emptying the store does not
    // take it back from a player already in play.
    EXPECT_EQ(r.last("/Player:Myplayer.Tpsense"), 0.5);
    EXPECT_EQ(r.last("#level"), "sandbox");
    // No key at all may remain, the first-start mark included; with the mark left behind, the next
    // menu would not write its defaults.
    EXPECT_TRUE(f.read([](sl::PrefStore& prefs) { return prefs.keys(); }).empty());
    ScenarioRun menu = play("MainMenu", f, 0.1, {"/Canvas/Coins/Gcoin:Text.text"});
    EXPECT_EQ(menu.last("/Canvas/Coins/Gcoin:Text.text"), "0");
    f.read([](sl::PrefStore& prefs) {
        // Mark and speed are back as on a first start: 2 and not the deleted 0.5.
        EXPECT_EQ(prefs.getFloat("first"), 1.0f);
        EXPECT_EQ(prefs.getFloat("TpsSense"), 2.0f);
        return 0;
    });
}

TEST(Progress, AWinCarriesOverToTheMenusOfTheNextRun) {
    PrefsFile f;
    f.edit([](sl::PrefStore& prefs) { prefs.setInt("levelsUnlocked", 3); });
    // All ten enemies are down before the player is moved into the goal, and no damage is taken,
    // so the win earns the full 3500 points.
    ScenarioRun win = play("flowtest", f, 0.6, {"/HUD/WinPanel.active"},
                           json::array({{{"at", 0.1}, {"set", "/Goal:CheckWin.Deadenemy"}, {"value", 10}},
                                        {{"at", 0.2}, {"set", "/Player.position"}, {"value", {0, 0.05, 12}}}}));
    ASSERT_EQ(win.last("/HUD/WinPanel.active"), true);
    ScenarioRun menu = play("MainMenu", f, 0.1, {"/Canvas/Coins/Gcoin:Text.text"});
    // The store has no first-start mark yet, so this is its first menu, and writing the defaults
    // must not reset the coins already won.
    EXPECT_EQ(menu.last("/Canvas/Coins/Gcoin:Text.text"), "35"); // 3500 points on level 3
    ScenarioRun levels = play("menutest", f, 0.1, {"/Canvas/Levels/Level4:Button.interactable", "/Canvas/Levels/Level5:Button.interactable"});
    // The win raised the unlocked count from 3 to 4, so the fourth level opens and the fifth stays
    // closed.
    EXPECT_EQ(levels.last("/Canvas/Levels/Level4:Button.interactable"), true);
    EXPECT_EQ(levels.last("/Canvas/Levels/Level5:Button.interactable"), false);
}

} // namespace
