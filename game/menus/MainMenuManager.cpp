#include "game/menus/MainMenuManager.h"

#include "game/menus/MenuControls.h"
#include "game/core/StoredSettings.h"

#include "engine/ads/Advertisement.h"
#include "engine/scene/Application.h"
#include "engine/assets/AsyncOperation.h"
#include "engine/assets/QualitySettings.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioMixer.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

using Keys = StoredSettings;

void MainMenuManager::describe(sl::Describer& d) {
    describeMixer(d);
    d.field("settingsPanel", settingsPanel);
    describePages(d);
    d.field("LoadingPanel", LoadingPanel);
    describeControls(d);
    d.field("Gcoin", Gcoin);
    d.field("loadingbar", loadingbar);
    d.field("Ramsize", Ramsize, {0, 100000000, "MB"});
    d.field("quitpanel", quitpanel);
    d.field("creditsPanel", creditsPanel);
    d.op("closeSetting", [this] { closeSetting(); });
    d.op("Settings", [this] { Settings(); });
    d.op("closeQuit", [this] { closeQuit(); });
    d.op("openQuit", [this] { openQuit(); });
    d.op("QuitGame", [this] { QuitGame(); });
    d.op("Credits", [this] { Credits(); });
    d.op("closeCredits", [this] { closeCredits(); });
    describeOperations(d);
    d.op("StarGame", [this] { StarGame(); });
    d.op("LoadValues", [this] { LoadValues(); });
}

void MainMenuManager::start() {
    scene().runtime().application().setTargetFrameRate(60);
    if (!scene().prefs().hasKey(Keys::kCoins)) {
        scene().prefs().setInt(Keys::kCoins, 0);
        if (Gcoin) Gcoin->text = "0";
    }
    // The brake pedal's stored layout is put back where it belongs at every visit.
    if (scene().prefs().hasKey(Keys::kBrakeX)) {
        scene().prefs().setFloat(Keys::kBrakeX, 5);
        scene().prefs().setFloat(Keys::kBrakeY, 104);
    }
    if (StoredSettings::readFloat(scene().prefs(), Keys::kFirstRun, 0.0f, 1.0f, 1.0f) != 0.0f) {
        LoadValues();
        return;
    }
    scene().prefs().setFloat(Keys::kVolume, 1);
    MenuControls::show(VolumeSlid, 1);
    if (sl::AudioMixer* m = audioMixer.get()) m->setFloat(Keys::kMixerVolume, 1);
    const int quality = Ramsize > 2048 ? 2 : 1;
    scene().prefs().setInt(Keys::kGraphics, quality);
    MenuControls::show(GraphicsList, quality);
    sl::QualitySettings::setQualityLevel(quality);
    // Stored 1, then the sliders are set to the middle of their range and their change
    // events store what they show: the store and every settings screen agree on 2 from here.
    auto firstSensitivity = [this](const char* key, const sl::Handle<sl::Slider>& slider) {
        scene().prefs().setFloat(key, 1);
        MenuControls::show(slider, 2);
        scene().prefs().setFloat(key, 2);
    };
    firstSensitivity(Keys::kTpsSense, TpsSlid);
    firstSensitivity(Keys::kTpsAdsSense, TpsAdsSlid);
    firstSensitivity(Keys::kFpsSense, FpsSlid);
    firstSensitivity(Keys::kFpsAdsSense, FpsAdsSlide);
    scene().prefs().setFloat(Keys::kFirstRun, 1);
    // Coins won before the menu ever ran are shown too, not the text's placeholder.
    if (Gcoin) Gcoin->text = std::to_string(scene().prefs().getInt(Keys::kCoins));
}

// A missing look speed shows what a level would then use: the player's own of 1.
void MainMenuManager::LoadValues() {
    if (Gcoin) Gcoin->text = std::to_string(scene().prefs().getInt(Keys::kCoins));
    showStoredSettings();
}

void MainMenuManager::update() {
    if (!sl::Input::getKeyDown(sl::Key::Escape)) return;
    if (MenuControls::shown(settingsPanel)) closeSetting();
    else if (MenuControls::shown(creditsPanel)) MenuControls::setShown(creditsPanel, false);
    else if (MenuControls::shown(quitpanel)) MenuControls::setShown(quitpanel, false);
    else MenuControls::setShown(quitpanel, true);
}

// The banner at the top would cover the settings window and its keys screen: it hides (kept
// loaded) while they are open and comes back when they close.
void MainMenuManager::closeSetting() {
    MenuControls::setShown(settingsPanel, false);
    if (scene().runtime().ads().isInitialized()) {
        scene().runtime().ads().setBannerPosition(sl::BannerPosition::TopCenter);
        scene().runtime().ads().showBanner("Banner_Android");
    }
}
void MainMenuManager::Settings() {
    MenuControls::setShown(settingsPanel, true);
    scene().runtime().ads().hideBanner(false);
}
void MainMenuManager::closeQuit() { MenuControls::setShown(quitpanel, false); }
void MainMenuManager::openQuit() { MenuControls::setShown(quitpanel, true); }
void MainMenuManager::QuitGame() { scene().runtime().application().quit(); }
void MainMenuManager::Credits() { MenuControls::setShown(creditsPanel, true); }
void MainMenuManager::closeCredits() { MenuControls::setShown(creditsPanel, false); }

void MainMenuManager::StarGame() { startRoutine(LoadSceneAsync(1)); }

sl::Routine MainMenuManager::LoadSceneAsync(int index) {
    std::shared_ptr<sl::AsyncOperation> op = scene().runtime().scenes().loadSceneAsync(index);
    mLoading = op;
    MenuControls::setShown(LoadingPanel, true);
    while (!op->isDone()) {
        if (loadingbar) loadingbar->fillAmount = MenuControls::loadingFill(op->progress());
        co_await sl::NextFrame{};
    }
    // A load that failed leaves the menu playing: take the loading screen away again.
    if (op->failed()) {
        sl::Log::write("the level selection could not be loaded: " + op->error());
        MenuControls::setShown(LoadingPanel, false);
    }
}

} // namespace game
