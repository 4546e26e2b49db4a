// Banners and interstitials of the house ad client, and the HUD customiser, played headless.
#include "../ScenarioRun.h"

#include "engine/prefs/PrefStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

using nlohmann::json;

namespace {

// Prints every third frame, which at 60 frames a second is one sample per 0.05 s.
// ScenarioRun::at() takes the first sample at or after the time asked for, so the tests keep their
// sampling times clear of the next event.
ScenarioRun run(const std::string& level, double seconds, std::vector<std::string> watches, json events,
                std::vector<std::string> extra = {}) {
    ScenarioRun::Options o;
    o.level = level;
    o.seconds = seconds;
    o.every = 3;
    o.watches = std::move(watches);
    o.events = std::move(events);
    o.extraArgs = std::move(extra);
    return ScenarioRun(o);
}

// The whole line has to match. Tests that look for a part of a line search logs() themselves.
bool logged(const ScenarioRun& r, const std::string& line) {
    const auto l = r.logs();
    return std::find(l.begin(), l.end(), line) != l.end();
}

// A watch that never finds its object fails the run, so the interstitial is watched only where
// it shows; elsewhere its absence is read from the log.
const std::vector<std::string> kWatch = {"#level", "#timescale", "/AdBanner.active", "/AdBanner/Strip:RectTransform.anchorMin"};

TEST(Ads, TheMainMenuShowsABannerAtTheTopAndAPlayableLevelNone) {
    ScenarioRun r = run("MainMenu", 2.0, kWatch, json::array({{{"at", 1.0}, {"load", "sandbox"}}}));
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_TRUE(logged(r, "intil Ad complete"));
    // Sampled before the load at 1.0; the level check at 1.1 comes after it.
    EXPECT_EQ(r.at(0.9, "/AdBanner.active"), true);
    // The anchor's y tells the edge: 1 is the top of the screen, 0 the bottom.
    EXPECT_EQ(r.at(0.9, "/AdBanner/Strip:RectTransform.anchorMin"), json::array({0.5, 1}));
    EXPECT_EQ(r.at(1.1, "#level"), "sandbox");
    // Null, not false: the banner object is gone, whereas an object that is merely switched off
    // reads false.
    EXPECT_EQ(r.last("/AdBanner.active"), nullptr);
    // the interstitial the level's HUD loads is never shown outside the level selection
    EXPECT_TRUE(logged(r, "adshowloaded"));
    EXPECT_FALSE(logged(r, "adshowstarted"));
    // A running interstitial sets the time scale to 0, so 1 confirms that none holds the level.
    EXPECT_EQ(r.last("#timescale"), 1);
}

TEST(Ads, PausingShowsTheBannerAtTheBottomAndResumingDiscardsIt) {
    // Three phases, level, paused and resumed, are sampled at 1.1, 1.7 and in the last frame, each
    // before the next event.
    json ev = json::array({{{"at", 0.8}, {"load", "sandbox"}},
                           {{"at", 1.2}, {"call", "/HUD/PauseMenu:PauseMenuScript.PauseGame"}},
                           {{"at", 1.8}, {"call", "/HUD/PauseMenu:PauseMenuScript.ResumeGame"}}});
    ScenarioRun r = run("MainMenu", 2.1, kWatch, ev);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_EQ(r.at(1.1, "/AdBanner.active"), nullptr);
    EXPECT_EQ(r.at(1.7, "/AdBanner.active"), true);
    EXPECT_EQ(r.at(1.7, "/AdBanner/Strip:RectTransform.anchorMin"), json::array({0.5, 0}));
    EXPECT_EQ(r.last("/AdBanner.active"), nullptr);
}

TEST(Ads, TheBannerStepsAsideWhileASettingsWindowIsOpenAndTheCustomiserReturnsToThePausePanel) {
    const std::string pause = "/HUD/PauseMenu:PauseMenuScript.";
    // Each window is open for 0.2 s and sampled about midway: the main menu's settings open at 0.6
    // and close at 0.8, so 0.7 falls inside.
    json ev = json::array({{{"at", 0.6}, {"call", "/Canvas:MainMenuManager.Settings"}},
                           {{"at", 0.8}, {"call", "/Canvas:MainMenuManager.closeSetting"}},
                           {{"at", 1.0}, {"load", "sandbox"}},
                           {{"at", 1.2}, {"call", pause + "PauseGame"}},
                           {{"at", 1.4}, {"call", pause + "Settings"}},
                           {{"at", 1.6}, {"call", pause + "ExitSettings"}},
                           {{"at", 1.8}, {"call", pause + "ControlSettings"}},
                           {{"at", 2.0}, {"call", pause + "CloseControlSettings"}}});
    // A copy, since the other tests share kWatch and their levels may lack these panels, which
    // would fail their runs.
    std::vector<std::string> w = kWatch;
    w.push_back("/HUD/PauseMenu/Settings.active");
    w.push_back("/HUD/PauseMenu/Menu.active");
    ScenarioRun r = run("MainMenu", 2.2, w, ev);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_EQ(r.at(0.55, "/AdBanner.active"), true);
    EXPECT_EQ(r.at(0.7, "/AdBanner.active"), nullptr); // main menu settings open
    EXPECT_EQ(r.at(0.95, "/AdBanner.active"), true);
    EXPECT_EQ(r.at(1.3, "/AdBanner.active"), true);    // paused: at the bottom
    EXPECT_EQ(r.at(1.5, "/AdBanner.active"), nullptr); // pause settings open
    EXPECT_EQ(r.at(1.7, "/AdBanner.active"), true);
    // the customiser, opened from the pause panel, goes back to the pause panel
    EXPECT_EQ(r.last("/HUD/PauseMenu/Menu.active"), true);
    // Closing the customiser must not land in the settings window, which would also keep the
    // banner away.
    EXPECT_EQ(r.last("/HUD/PauseMenu/Settings.active"), false);
    EXPECT_EQ(r.last("/AdBanner.active"), true);
}

TEST(Ads, AWinShowsTheBannerOnlyOnceTheClientIsUp) {
    // The win takes two steps, in this order: the count of dead enemies is raised to 10, then the
    // player is put at z = 12.
    json win = json::array({{{"at", 1.0}, {"load", "flowtest"}},
                            {{"at", 1.2}, {"set", "/Goal:CheckWin.Deadenemy"}, {"value", 10}},
                            {{"at", 1.3}, {"set", "/Player.position"}, {"value", {0, 0.05, 12}}}});
    ScenarioRun r = run("MainMenu", 2.0, {"/AdBanner.active", "/HUD/WinPanel.active"}, win);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    // In the level but before the win is set up, so the banner seen at the end comes from the win
    // and not from the main menu.
    EXPECT_EQ(r.at(1.15, "/AdBanner.active"), nullptr);
    EXPECT_EQ(r.last("/HUD/WinPanel.active"), true);
    EXPECT_EQ(r.last("/AdBanner.active"), true);
    // straight into the level, the client was never initialised: the panel without a banner
    ScenarioRun cold = run("flowtest", 1.0, {"/AdBanner.active", "/HUD/WinPanel.active"},
                           json::array({{{"at", 0.2}, {"set", "/Goal:CheckWin.Deadenemy"}, {"value", 10}},
                                        {{"at", 0.3}, {"set", "/Player.position"}, {"value", {0, 0.05, 12}}}}));
    // The exit code is not checked for this run: the banner never exists in it, and a watch that
    // finds nothing fails the run.
    EXPECT_EQ(cold.last("/HUD/WinPanel.active"), true);
    EXPECT_EQ(cold.last("/AdBanner.active"), nullptr);
}

// Requests a failure of the ad client through the environment, which reaches the runner because it
// runs in this process. The object has to outlive the run it is meant for. The destructor clears
// the variable instead of restoring an earlier value, so two of these must not overlap.
struct FailEnv {
    explicit FailEnv(const char* what) { setenv("STRIKELINE_ADS_FAIL", what, 1); }
    ~FailEnv() { unsetenv("STRIKELINE_ADS_FAIL"); }
};

TEST(Ads, TheLevelSelectionInterstitialFreezesTimeUntilItIsClosedAfterASecondAndShowsOnceInThreeMinutes) {
    // The close button appears one second after the ad starts, so the click at 2.6 needs a start
    // before 1.6. The second visit at 3.4 is then less than three seconds after the first show.
    json ev = json::array({{{"at", 0.8}, {"load", "LevelSelection"}},
                           {{"at", 1.6}, {"click", "/AdInterstitial/Picture"}},
                           {{"at", 2.6}, {"click", "/AdInterstitial/Close"}},
                           // back to the menu and into the level selection again: no second one yet
                           {{"at", 3.0}, {"load", "MainMenu"}},
                           {{"at", 3.4}, {"load", "LevelSelection"}}});
    std::vector<std::string> w = kWatch;
    // These two may be watched here because the interstitial does appear in this run.
    w.push_back("/AdInterstitial.active");
    w.push_back("/AdInterstitial/Close.active");
    ScenarioRun r = run("MainMenu", 4.5, w, ev);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_TRUE(logged(r, "adshowloaded"));
    EXPECT_TRUE(logged(r, "adshowstarted"));
    EXPECT_TRUE(logged(r, "adclicked"));
    // -1 means not seen yet, so the loop keeps the first frame in which each object is active. If
    // the close button never came, the difference below would be negative and fail the check.
    double start = -1, closable = -1;
    for (const json& f : r.frames()) {
        const json& v = f["watch"];
        if (start < 0 && v.value("/AdInterstitial.active", json()) == true) start = f["time"].get<double>();
        if (closable < 0 && v.value("/AdInterstitial/Close.active", json()) == true) closable = f["time"].get<double>();
    }
    ASSERT_GT(start, 0);
    // the close button comes after one second, not before
    EXPECT_NEAR(closable - start, 1.0, 0.06);
    // The level's time stands still while the ad's own second and the scripted events go on, or
    // the ad could not be closed.
    EXPECT_EQ(r.at(start + 0.5, "#timescale"), 0);
    EXPECT_EQ(r.at(start + 0.5, "/AdBanner.active"), nullptr); // hidden while it runs
    // Between the close click at 2.6 and the return to the menu at 3.0: the ad is gone, time runs
    // and the banner is back.
    EXPECT_EQ(r.at(2.9, "/AdInterstitial.active"), nullptr);
    EXPECT_EQ(r.at(2.9, "#timescale"), 1);
    EXPECT_EQ(r.at(2.9, "/AdBanner.active"), true);
    EXPECT_TRUE(logged(r, "adshowcompleted"));
    // the second visit loads one but may not show it within three minutes of the first
    EXPECT_TRUE(logged(r, "adshowfailed"));
    // 0.2 s into the second visit; the time scale below must not stay at 0 after a show that was
    // refused.
    EXPECT_EQ(r.at(3.6, "/AdInterstitial.active"), nullptr);
    EXPECT_EQ(r.last("#timescale"), 1);
}

TEST(Ads, ALevelStartedBeforeTheClientIsUpLogsNoLoadFailure) {
    // Straight into a level, nothing initialises the client: the HUD's load waits, silently.
    ScenarioRun cold = run("sandbox", 1.0, {"#level"}, json::array());
    ASSERT_EQ(cold.exitCode(), 0) << cold.errors();
    // Searches for a part of the line, because the failure text goes on with a code and a reason.
    for (const std::string& l : cold.logs()) EXPECT_EQ(l.find("Load Failed"), std::string::npos) << l;
    // From the menu into a level before the initialisation is done: the load goes out once it
    // is, and succeeds.
    ScenarioRun quick = run("MainMenu", 1.5, {"#level"}, json::array({{{"at", 0.02}, {"load", "sandbox"}}}));
    ASSERT_EQ(quick.exitCode(), 0) << quick.errors();
    for (const std::string& l : quick.logs()) EXPECT_EQ(l.find("Load Failed"), std::string::npos) << l;
    EXPECT_TRUE(logged(quick, "adshowloaded"));
    // A real failure still says so.
    FailEnv f("init");
    ScenarioRun failed = run("MainMenu", 1.5, {"#level"}, json::array({{{"at", 0.02}, {"load", "sandbox"}}}));
    EXPECT_TRUE(logged(failed, "Load Failed: [NOT_INITIALIZED:Interstitial_Android] the ad client is not initialised"));
}

TEST(Ads, BannersLoadedThroughTheConfigShowOnlyInTheLevelSelection) {
    // The HUD's AdsConfig in a playable level: loaded, not shown.
    ScenarioRun level = run("MainMenu", 1.6, kWatch,
                            json::array({{{"at", 0.8}, {"load", "sandbox"}},
                                         {{"at", 1.0}, {"call", "/HUD/PauseMenu:AdsConfig.LoadBannerAd"}}}));
    // The main menu's banner went with the load at 0.8, so one seen here could only come from the
    // call at 1.0.
    EXPECT_EQ(level.last("/AdBanner.active"), nullptr);
    // The main menu has no AdsConfig; the level selection's shows it (with its interstitial
    // failing, so that it does not hide the banner).
    FailEnv noInterstitial("show");
    // HideBanner at 0.85 clears whatever banner is up, so the one in the last frame is owed to
    // LoadBannerAd at 0.9.
    ScenarioRun select = run("MainMenu", 1.6, kWatch,
                             json::array({{{"at", 0.8}, {"load", "LevelSelection"}},
                                          {{"at", 0.85}, {"call", "/Ads:AdsManager.HideBanner"}},
                                          {{"at", 0.9}, {"call", "/Ads:AdsConfig.LoadBannerAd"}}}));
    EXPECT_EQ(select.last("/AdBanner.active"), true);
}

TEST(Ads, FailuresAreLoggedAndShowNothing) {
    {
        // Each block ends the life of its FailEnv, so one kind of failure does not carry over into
        // the next run.
        FailEnv f("init");
        ScenarioRun r = run("MainMenu", 1.0, kWatch, json::array());
        EXPECT_TRUE(logged(r, "failed"));
        EXPECT_FALSE(logged(r, "intil Ad complete"));
        // the banner never appeared in any frame: the runner says its watch found nothing
        EXPECT_NE(r.errors().find("nothing at '/AdBanner'"), std::string::npos) << r.errors();
    }
    {
        FailEnv f("load");
        ScenarioRun r = run("MainMenu", 1.5, kWatch, json::array({{{"at", 0.8}, {"load", "LevelSelection"}}}));
        EXPECT_TRUE(logged(r, "Load Failed: [NO_FILL:Interstitial_Android] nothing to serve (failure requested)"));
        EXPECT_FALSE(logged(r, "adshowstarted"));
        // The load failure hits banners as well: not even the main menu, where this run starts,
        // got one.
        EXPECT_NE(r.errors().find("nothing at '/AdBanner'"), std::string::npos) << r.errors();
        EXPECT_EQ(r.last("#timescale"), 1);
    }
    {
        FailEnv f("show");
        ScenarioRun r = run("MainMenu", 1.5, kWatch, json::array({{{"at", 0.8}, {"load", "LevelSelection"}}}));
        EXPECT_TRUE(logged(r, "adshowloaded"));
        EXPECT_TRUE(logged(r, "adshowfailed"));
        EXPECT_FALSE(logged(r, "adshowstarted"));
        EXPECT_EQ(r.last("#timescale"), 1);
        // Zero also shows that the banner did appear, since its watch would have failed the run
        // otherwise: this failure stops the interstitial alone.
        EXPECT_EQ(r.exitCode(), 0) << r.errors();
    }
}

TEST(Customiser, ASavedLayoutShowsOnTheLiveHudAtOnceAndInTheNextRunAndAResetKeepsIt) {
    // The process id in the name keeps test processes running side by side from sharing a file.
    const std::string prefs =
        (std::filesystem::temp_directory_path() / ("strikeline-custom-" + std::to_string(getpid()) + ".db")).string();
    // A file left by an earlier process with the same id would start the run with the button
    // already moved. Removing a file that does not exist is no error.
    std::filesystem::remove(prefs);
    const std::string copy = "/HUD/PauseMenu/ControlOption/JumpButton";
    // Both calls at 0.1 rely on their order: pause first, then open the customiser. The drag acts
    // on the customiser's copy of the button, and the live one follows with Save at 0.6.
    json ev = json::array({{{"at", 0.1}, {"call", "/HUD/PauseMenu:PauseMenuScript.PauseGame"}},
                           {{"at", 0.1}, {"call", "/HUD/PauseMenu:PauseMenuScript.ControlSettings"}},
                           {{"at", 0.2}, {"pointer", "down"}, {"id", 0}, {"on", copy}},
                           {{"at", 0.3}, {"pointer", "move"}, {"id", 0}, {"pos", {700, 300}}},
                           {{"at", 0.4}, {"pointer", "move"}, {"id", 0}, {"pos", {400, 560}}},
                           {{"at", 0.5}, {"pointer", "up"}, {"id", 0}, {"pos", {400, 560}}},
                           {{"at", 0.6}, {"click", "/HUD/PauseMenu/ControlOption/Toolbar/Save"}}});
    ScenarioRun edit = run("sandbox", 0.8, {copy + ":RectTransform.anchoredPosition", "/HUD/PlayerUI/LandUI/JumpButton:RectTransform.anchoredPosition",
                                            "/HUD/PauseMenu/ControlOption/SelectionFrame.active"},
                           ev, {"--prefs", prefs});
    ASSERT_EQ(edit.exitCode(), 0) << edit.errors();
    // The copy ends up where the pointer was released: y stays 560, and x is 400 - 1280 = -880.
    EXPECT_EQ(edit.last(copy + ":RectTransform.anchoredPosition"), json::array({-880, 560}));
    // 0.55 lies between the release at 0.5 and Save at 0.6, so the live button still has its
    // default place.
    EXPECT_EQ(edit.at(0.55, "/HUD/PlayerUI/LandUI/JumpButton:RectTransform.anchoredPosition"), json::array({-90, 390})); // before saving
    EXPECT_EQ(edit.last("/HUD/PlayerUI/LandUI/JumpButton:RectTransform.anchoredPosition"), json::array({-880, 560}));  // saved: at once
    EXPECT_EQ(edit.last("/HUD/PauseMenu/ControlOption/SelectionFrame.active"), true);
    // A new run on the same file: without the saved layout the live button would be at (-90, 390).
    // Reset is clicked with no Save after it, so it must change neither the live HUD nor the file.
    ScenarioRun next = run("sandbox", 0.3, {"/HUD/PlayerUI/LandUI/JumpButton:RectTransform.anchoredPosition"},
                           json::array({{{"at", 0.1}, {"call", "/HUD/PauseMenu:PauseMenuScript.ControlSettings"}},
                                        {{"at", 0.2}, {"click", "/HUD/PauseMenu/ControlOption/Toolbar/Reset"}}}),
                           {"--prefs", prefs});
    EXPECT_EQ(next.last("/HUD/PlayerUI/LandUI/JumpButton:RectTransform.anchoredPosition"), json::array({-880, 560}));
    {
        // The inner block destroys the store before the file is removed.
        sl::PrefStore store;
        store.open(prefs);
        EXPECT_EQ(store.getFloat("JumpButtonx"), -880.0f); // the reset was not saved
    }
    std::filesystem::remove(prefs);
}

} // namespace
