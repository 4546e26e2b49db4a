/*
 * Runs the in-level pause menu by switching panels, the game's time scale and the ad banner
 * together. Escape and the registered operations lead into the same methods. Pausing sets the time
 * scale to 0, and resuming, restarting or going to the main menu sets it back to 1. Stored
 * settings and look speeds go through the SettingsScreen base, which reaches the player through
 * lookPlayer().
 */
#include "game/menus/PauseMenuScript.h"

#include "game/menus/MenuControls.h"
#include "game/player/Myplayer.h"

#include "engine/ads/Advertisement.h"
#include "engine/scene/Application.h"
#include "engine/assets/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scene.h"

#include <string>

namespace game {


void PauseMenuScript::describe(sl::Describer& d) {
    describeMixer(d);
    d.field("Menu", Menu);
    d.field("setting", setting);
    describePages(d);
    d.field("ControlOption", ControlOption);
    d.field("PlayerScript", PlayerScript);
    describeControls(d);
    d.op("PauseGame", [this] { PauseGame(); });
    d.op("ResumeGame", [this] { ResumeGame(); });
    d.op("Settings", [this] { Settings(); });
    d.op("ExitSettings", [this] { ExitSettings(); });
    describeOperations(d);
    d.op("ControlSettings", [this] { ControlSettings(); });
    d.op("CloseControlSettings", [this] { CloseControlSettings(); });
    d.op("Quitgame", [this] { Quitgame(); });
    d.op("Dele", [this] { Dele(); });
    d.op("LoadValues", [this] { LoadValues(); });
    d.op("Restart", [this] { Restart(); });
    d.op("Mainmenu", [this] { Mainmenu(); });
}

void PauseMenuScript::LoadValues() { showStoredSettings(); }

// Gives the base class the player to write look speeds to; with an empty handle they are still
// stored.
Myplayer* PauseMenuScript::lookPlayer() { return PlayerScript.get(); }

void PauseMenuScript::update() {
    if (!sl::Input::getKeyDown(sl::Key::Escape)) return;
    // Escape steps back one layer at a time: it opens the menu, closes the settings window over
    // it, or resumes.
    if (!MenuControls::shown(Menu)) PauseGame();
    else if (MenuControls::shown(setting)) ExitSettings();
    else ResumeGame();
}

void PauseMenuScript::PauseGame() {
    MenuControls::setShown(Menu, true);
    scene().time().setTimeScale(0);
    showBanner();
}

// The banner sits at the bottom centre under the pause panel; it hides (kept loaded) while the
// settings window, which it would cover, is open.
void PauseMenuScript::showBanner() {
    // Callers must set the settings panel's state first, because this check decides whether the
    // banner may appear.
    if (MenuControls::shown(setting)) return;
    if (scene().runtime().ads().isInitialized()) {
        scene().runtime().ads().setBannerPosition(sl::BannerPosition::BottomCenter);
        scene().runtime().ads().showBanner("Banner_Android");
    }
}

void PauseMenuScript::ResumeGame() {
    scene().runtime().ads().hideBanner(true);
    MenuControls::setShown(Menu, false);
    scene().time().setTimeScale(1);
}

void PauseMenuScript::Settings() {
    MenuControls::setShown(setting, true);
    // Passing false keeps the banner loaded for the return from settings; the paths that end the
    // pause pass true.
    scene().runtime().ads().hideBanner(false);
}
void PauseMenuScript::ExitSettings() {
    MenuControls::setShown(setting, false);
    // Without this check, closing settings while the pause panel is hidden would bring up a banner
    // during play.
    if (MenuControls::shown(Menu)) showBanner();
}

// The operation registered by the base class calls SetQuality virtually, so a choice in the list
// is logged here before the base applies and stores it.
void PauseMenuScript::SetQuality(int level) {
    sl::Log::write(std::to_string(level));
    SettingsScreen::SetQuality(level);
}

void PauseMenuScript::ControlSettings() {
    // Must be read before the settings panel is hidden below, or closing the customiser would
    // never return to it.
    mSettingsUnderControls = MenuControls::shown(setting);
    scene().runtime().ads().hideBanner(false);
    MenuControls::setShown(Menu, false);
    MenuControls::setShown(setting, false);
    MenuControls::setShown(ControlOption, true);
}

// Back to where the customiser was opened from: the pause panel, or the settings over it.
void PauseMenuScript::CloseControlSettings() {
    MenuControls::setShown(Menu, true);
    // Restored before showBanner(), which stays silent if the settings window is open again.
    MenuControls::setShown(setting, mSettingsUnderControls);
    MenuControls::setShown(ControlOption, false);
    showBanner();
}

void PauseMenuScript::Quitgame() { scene().runtime().application().quit(); }

// Clears the whole preference store, not just the settings. The controls, mixer and player keep
// their present values, as nothing is reloaded here.
void PauseMenuScript::Dele() { scene().prefs().deleteAll(); }

void PauseMenuScript::Restart() {
    scene().runtime().ads().hideBanner(true);
    // The level was paused at time scale 0, so it is put back to 1 before the load.
    scene().time().setTimeScale(1);
    scene().runtime().scenes().loadScene(scene().runtime().scenes().currentName());
}

void PauseMenuScript::Mainmenu() {
    scene().runtime().ads().hideBanner(true);
    scene().time().setTimeScale(1);
    scene().runtime().scenes().loadScene(0);
}

} // namespace game
