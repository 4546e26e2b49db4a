#include "game/menus/PauseMenuScript.h"

#include "game/menus/MenuControls.h"
#include "game/core/StoredSettings.h"
#include "game/player/Myplayer.h"

#include "engine/ads/Advertisement.h"
#include "engine/assets/Application.h"
#include "engine/assets/QualitySettings.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioMixer.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"

#include <string>

namespace game {

using Prefs = sl::Preferences;

void PauseMenuScript::describe(sl::Describer& d) {
    d.field("audioMixer", audioMixer);
    d.field("Menu", Menu);
    d.field("setting", setting);
    d.field("OptionSens", OptionSens);
    d.field("OptionSound", OptionSound);
    d.field("OptionGraphics", OptionGraphics);
    d.field("ControlOption", ControlOption);
    d.field("PlayerScript", PlayerScript);
    d.field("VolumeSlid", VolumeSlid);
    d.field("TpsSlid", TpsSlid);
    d.field("TpsAdsSlid", TpsAdsSlid);
    d.field("FpsSlid", FpsSlid);
    d.field("FpsAdsSlide", FpsAdsSlide);
    d.field("GraphicsList", GraphicsList);
    d.op("PauseGame", [this] { PauseGame(); });
    d.op("ResumeGame", [this] { ResumeGame(); });
    d.op("Settings", [this] { Settings(); });
    d.op("ExitSettings", [this] { ExitSettings(); });
    d.op("Selectsensitvity", [this] { Selectsensitvity(); });
    d.op("SelectSound", [this] { SelectSound(); });
    d.op("SelectFGraphics", [this] { SelectFGraphics(); });
    d.op("SetVolume", [this](float v) { SetVolume(v); });
    d.op("SetQuality", [this](int level) { SetQuality(level); });
    d.op("TpsSens", [this](float s) { TpsSens(s); });
    d.op("TpsAdsSens", [this](float s) { TpsAdsSens(s); });
    d.op("FpsSens", [this](float s) { FpsSens(s); });
    d.op("FpsAdsSens", [this](float s) { FpsAdsSens(s); });
    d.op("ControlSettings", [this] { ControlSettings(); });
    d.op("CloseControlSettings", [this] { CloseControlSettings(); });
    d.op("Quitgame", [this] { Quitgame(); });
    d.op("Dele", [this] { Dele(); });
    d.op("LoadValues", [this] { LoadValues(); });
    d.op("Restart", [this] { Restart(); });
    d.op("Mainmenu", [this] { Mainmenu(); });
}

void PauseMenuScript::LoadValues() {
    float mixerVolume = 1.0f;
    if (sl::AudioMixer* m = audioMixer.get()) m->getFloat("volume", mixerVolume);
    const float volume = StoredSettings::volume(mixerVolume);
    MenuControls::show(VolumeSlid, volume);
    if (sl::AudioMixer* m = audioMixer.get()) m->setFloat("volume", volume);
    const int quality = StoredSettings::graphics(sl::QualitySettings::qualityLevel());
    MenuControls::show(GraphicsList, quality);
    sl::QualitySettings::setQualityLevel(quality);
    Myplayer* p = PlayerScript.get();
    // A key that is missing leaves the player's own value (and shows it).
    auto apply = [p](const char* key, float Myplayer::*field, const sl::Handle<sl::Slider>& slider) {
        const float v = StoredSettings::sensitivity(key, p ? p->*field : 1.0f);
        MenuControls::show(slider, v);
        if (p) p->*field = v;
    };
    apply("TpsSense", &Myplayer::Tpsense, TpsSlid);
    apply("TpsAdsSense", &Myplayer::TpsAds, TpsAdsSlid);
    apply("FpsSense", &Myplayer::Fpsense, FpsSlid);
    apply("FpsAdsSense", &Myplayer::FpsAds, FpsAdsSlide);
}

void PauseMenuScript::update() {
    if (!sl::Input::getKeyDown(sl::Key::Escape)) return;
    if (!MenuControls::shown(Menu)) PauseGame();
    else if (MenuControls::shown(setting)) ExitSettings();
    else ResumeGame();
}

void PauseMenuScript::PauseGame() {
    MenuControls::setShown(Menu, true);
    sl::Time::setTimeScale(0);
    showBanner();
}

// The banner sits at the bottom centre under the pause panel; it hides (kept loaded) while the
// settings window, which it would cover, is open.
void PauseMenuScript::showBanner() {
    if (MenuControls::shown(setting)) return;
    if (sl::Advertisement::isInitialized()) {
        sl::Advertisement::setBannerPosition(sl::BannerPosition::BottomCenter);
        sl::Advertisement::showBanner("Banner_Android");
    }
}

void PauseMenuScript::ResumeGame() {
    sl::Advertisement::hideBanner(true);
    MenuControls::setShown(Menu, false);
    sl::Time::setTimeScale(1);
}

void PauseMenuScript::Settings() {
    MenuControls::setShown(setting, true);
    sl::Advertisement::hideBanner(false);
}
void PauseMenuScript::ExitSettings() {
    MenuControls::setShown(setting, false);
    if (MenuControls::shown(Menu)) showBanner();
}

void PauseMenuScript::showPage(sl::SceneObject* page) {
    for (const sl::Handle<sl::SceneObject>* p : {&OptionSens, &OptionSound, &OptionGraphics})
        if (sl::SceneObject* o = p->get()) o->setActive(o == page);
}

void PauseMenuScript::Selectsensitvity() { showPage(OptionSens.get()); }
void PauseMenuScript::SelectSound() { showPage(OptionSound.get()); }
void PauseMenuScript::SelectFGraphics() { showPage(OptionGraphics.get()); }

void PauseMenuScript::SetVolume(float volume) {
    if (sl::AudioMixer* m = audioMixer.get()) m->setFloat("volume", volume);
    Prefs::setFloat("volume", volume);
}

void PauseMenuScript::SetQuality(int level) {
    sl::Log::write(std::to_string(level));
    sl::QualitySettings::setQualityLevel(level);
    Prefs::setInt("Graphics", level);
}

void PauseMenuScript::TpsSens(float sens) {
    if (Myplayer* p = PlayerScript.get()) p->Tpsense = sens;
    Prefs::setFloat("TpsSense", sens);
}

void PauseMenuScript::TpsAdsSens(float sens) {
    if (Myplayer* p = PlayerScript.get()) p->TpsAds = sens;
    Prefs::setFloat("TpsAdsSense", sens);
}

void PauseMenuScript::FpsSens(float sens) {
    if (Myplayer* p = PlayerScript.get()) p->Fpsense = sens;
    Prefs::setFloat("FpsSense", sens);
}

void PauseMenuScript::FpsAdsSens(float sens) {
    if (Myplayer* p = PlayerScript.get()) p->FpsAds = sens;
    Prefs::setFloat("FpsAdsSense", sens);
}

void PauseMenuScript::ControlSettings() {
    mSettingsUnderControls = MenuControls::shown(setting);
    sl::Advertisement::hideBanner(false);
    MenuControls::setShown(Menu, false);
    MenuControls::setShown(setting, false);
    MenuControls::setShown(ControlOption, true);
}

// Back to where the customiser was opened from: the pause panel, or the settings over it.
void PauseMenuScript::CloseControlSettings() {
    MenuControls::setShown(Menu, true);
    MenuControls::setShown(setting, mSettingsUnderControls);
    MenuControls::setShown(ControlOption, false);
    showBanner();
}

void PauseMenuScript::Quitgame() { sl::Application::quit(); }

void PauseMenuScript::Dele() { Prefs::deleteAll(); }

void PauseMenuScript::Restart() {
    sl::Advertisement::hideBanner(true);
    sl::Time::setTimeScale(1);
    sl::SceneManager::loadScene(sl::SceneManager::currentName());
}

void PauseMenuScript::Mainmenu() {
    sl::Advertisement::hideBanner(true);
    sl::Time::setTimeScale(1);
    sl::SceneManager::loadScene(0);
}

} // namespace game
