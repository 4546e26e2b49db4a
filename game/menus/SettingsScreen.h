#pragma once

#include "engine/scene/Behaviour.h"

namespace sl {
class AudioMixer;
class Dropdown;
class Slider;
} // namespace sl

namespace game {

class Myplayer;

// The settings window that the main menu and the pause menu both hold: its three pages (look
// sensitivity, sound, graphics), the volume and four look-speed sliders and the graphics list,
// what each control stores and how the stored values are shown again. The menu around it adds
// its own panels; where it has a player (the pause menu), the look speeds reach him at once.
// Controls are set without notifying their listeners, so showing a value never stores it again.
class SettingsScreen : public sl::Behaviour {
public:
    sl::Handle<sl::AudioMixer> audioMixer;
    sl::Handle<sl::SceneObject> OptionSens;
    sl::Handle<sl::SceneObject> OptionSound;
    sl::Handle<sl::SceneObject> OptionGraphics;
    sl::Handle<sl::Slider> VolumeSlid;
    sl::Handle<sl::Slider> TpsSlid;
    sl::Handle<sl::Slider> TpsAdsSlid;
    sl::Handle<sl::Slider> FpsSlid;
    sl::Handle<sl::Slider> FpsAdsSlide;
    sl::Handle<sl::Dropdown> GraphicsList;

    void Selectsensitvity();
    void SelectSound();
    void SelectFGraphics();
    void SetVolume(float volume);
    virtual void SetQuality(int level);
    void TpsSens(float sens);
    void TpsAdsSens(float sens);
    void FpsSens(float sens);
    void FpsAdsSens(float sens);

protected:
    // The window's fields and operations, for the menus' describe() (in the order each lists
    // its fields).
    void describeMixer(sl::Describer& d);
    void describePages(sl::Describer& d);
    void describeControls(sl::Describer& d);
    void describeOperations(sl::Describer& d);

    // The player whose look speeds follow the sliders (none in the main menu).
    virtual Myplayer* lookPlayer() { return nullptr; }
    // The stored volume, graphics quality and look speeds into the controls, the mixer, the
    // quality level and the player. A missing look speed keeps the player's own (1 without one).
    void showStoredSettings();

private:
    void showPage(sl::SceneObject* page);
    void setSensitivity(const char* key, float Myplayer::*field, float sens);
};

} // namespace game
