/*
 * Applies, stores and shows again the settings that both menus offer. A control's operation
 * changes the live target (mixer, quality level or player) and writes the preference. In the other
 * direction, showStoredSettings() reads the preferences and fills both the controls and the live
 * targets. Derived menus assemble their describe() from the four helpers and may override
 * lookPlayer() to connect a player.
 */
#include "game/menus/SettingsScreen.h"

#include "game/core/StoredSettings.h"
#include "game/menus/MenuControls.h"
#include "game/player/Myplayer.h"

#include "engine/assets/QualitySettings.h"
#include "engine/audio/AudioMixer.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"

namespace game {

using Keys = StoredSettings;

void SettingsScreen::describeMixer(sl::Describer& d) { d.field("audioMixer", audioMixer); }

void SettingsScreen::describePages(sl::Describer& d) {
    d.field("OptionSens", OptionSens);
    d.field("OptionSound", OptionSound);
    d.field("OptionGraphics", OptionGraphics);
}

void SettingsScreen::describeControls(sl::Describer& d) {
    d.field("VolumeSlid", VolumeSlid);
    d.field("TpsSlid", TpsSlid);
    d.field("TpsAdsSlid", TpsAdsSlid);
    d.field("FpsSlid", FpsSlid);
    d.field("FpsAdsSlide", FpsAdsSlide);
    d.field("GraphicsList", GraphicsList);
}

void SettingsScreen::describeOperations(sl::Describer& d) {
    d.op("Selectsensitvity", [this] { Selectsensitvity(); });
    d.op("SelectSound", [this] { SelectSound(); });
    d.op("SelectFGraphics", [this] { SelectFGraphics(); });
    d.op("SetVolume", [this](float v) { SetVolume(v); });
    // The call is virtual, so a menu that overrides SetQuality gets the list's choice first.
    d.op("SetQuality", [this](int level) { SetQuality(level); });
    d.op("TpsSens", [this](float s) { TpsSens(s); });
    d.op("TpsAdsSens", [this](float s) { TpsAdsSens(s); });
    d.op("FpsSens", [this](float s) { FpsSens(s); });
    d.op("FpsAdsSens", [this](float s) { FpsAdsSens(s); });
}

// Opening one page closes the other two in the same pass. If the requested page's handle is empty,
// page is null and matches none, so the assigned pages all go dark.
void SettingsScreen::showPage(sl::SceneObject* page) {
    for (const sl::Handle<sl::SceneObject>* p : {&OptionSens, &OptionSound, &OptionGraphics})
        if (sl::SceneObject* o = p->get()) o->setActive(o == page);
}

void SettingsScreen::Selectsensitvity() { showPage(OptionSens.get()); }
void SettingsScreen::SelectSound() { showPage(OptionSound.get()); }
void SettingsScreen::SelectFGraphics() { showPage(OptionGraphics.get()); }

void SettingsScreen::SetVolume(float volume) {
    // The mixer is optional; the preference is written either way.
    if (sl::AudioMixer* m = audioMixer.get()) m->setFloat(Keys::kMixerVolume, volume);
    scene().prefs().setFloat(Keys::kVolume, volume);
}

void SettingsScreen::SetQuality(int level) {
    sl::QualitySettings::setQualityLevel(level);
    scene().prefs().setInt(Keys::kGraphics, level);
}

// The member pointer picks which look speed of the player to set, so the four public setters
// differ just in key and field. Without a player the value is still stored, and a level's pause
// menu picks it up when it starts.
void SettingsScreen::setSensitivity(const char* key, float Myplayer::*field, float sens) {
    if (Myplayer* p = lookPlayer()) p->*field = sens;
    scene().prefs().setFloat(key, sens);
}

void SettingsScreen::TpsSens(float sens) { setSensitivity(Keys::kTpsSense, &Myplayer::Tpsense, sens); }
void SettingsScreen::TpsAdsSens(float sens) { setSensitivity(Keys::kTpsAdsSense, &Myplayer::TpsAds, sens); }
void SettingsScreen::FpsSens(float sens) { setSensitivity(Keys::kFpsSense, &Myplayer::Fpsense, sens); }
void SettingsScreen::FpsAdsSens(float sens) { setSensitivity(Keys::kFpsAdsSense, &Myplayer::FpsAds, sens); }

void SettingsScreen::showStoredSettings() {
    // Stays 1 when there is no mixer to ask; otherwise the mixer's present volume serves as the
    // fallback for the stored one.
    float mixerVolume = 1.0f;
    if (sl::AudioMixer* m = audioMixer.get()) m->getFloat(Keys::kMixerVolume, mixerVolume);
    const float volume = StoredSettings::volume(scene().prefs(), mixerVolume);
    MenuControls::show(VolumeSlid, volume);
    if (sl::AudioMixer* m = audioMixer.get()) m->setFloat(Keys::kMixerVolume, volume);
    const int quality = StoredSettings::graphics(scene().prefs(), sl::QualitySettings::qualityLevel());
    MenuControls::show(GraphicsList, quality);
    // Set directly rather than through SetQuality(), which would write the value back to the
    // preferences.
    sl::QualitySettings::setQualityLevel(quality);
    Myplayer* p = lookPlayer();
    auto apply = [this, p](const char* key, float Myplayer::*field, const sl::Handle<sl::Slider>& slider) {
        // The player's present speed is the fallback: with no stored key and a speed of 2.5, the
        // slider shows 2.5 and the player keeps it. The slider is filled even when there is no
        // player.
        const float v = StoredSettings::sensitivity(scene().prefs(), key, p ? p->*field : 1.0f);
        MenuControls::show(slider, v);
        if (p) p->*field = v;
    };
    apply(Keys::kTpsSense, &Myplayer::Tpsense, TpsSlid);
    apply(Keys::kTpsAdsSense, &Myplayer::TpsAds, TpsAdsSlid);
    apply(Keys::kFpsSense, &Myplayer::Fpsense, FpsSlid);
    apply(Keys::kFpsAdsSense, &Myplayer::FpsAds, FpsAdsSlide);
}

} // namespace game
