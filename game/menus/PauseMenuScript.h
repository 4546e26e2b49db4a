#pragma once

#include "engine/scene/Behaviour.h"

namespace sl {
class AudioMixer;
class Dropdown;
class Slider;
} // namespace sl

namespace game {

class Myplayer;

// The in-level menu: pauses and resumes, shows a banner while paused, holds the same settings
// pages as the main menu and hands the look sensitivities to the player at once, opens the HUD
// customiser, and can wipe the stored preferences. At level start it loads the stored
// settings into its controls, the mixer, the graphics quality and the player.
class PauseMenuScript : public sl::Behaviour {
    SL_COMPONENT(PauseMenuScript)
public:
    sl::Handle<sl::AudioMixer> audioMixer;
    sl::Handle<sl::SceneObject> Menu;
    sl::Handle<sl::SceneObject> setting;
    sl::Handle<sl::SceneObject> OptionSens;
    sl::Handle<sl::SceneObject> OptionSound;
    sl::Handle<sl::SceneObject> OptionGraphics;
    sl::Handle<sl::SceneObject> ControlOption;
    sl::Handle<Myplayer> PlayerScript;
    sl::Handle<sl::Slider> VolumeSlid;
    sl::Handle<sl::Slider> TpsSlid;
    sl::Handle<sl::Slider> TpsAdsSlid;
    sl::Handle<sl::Slider> FpsSlid;
    sl::Handle<sl::Slider> FpsAdsSlide;
    sl::Handle<sl::Dropdown> GraphicsList;

    void describe(sl::Describer& d) override;

    void PauseGame();
    void ResumeGame();
    void Settings();
    void ExitSettings();
    void Selectsensitvity();
    void SelectSound();
    void SelectFGraphics();
    void SetVolume(float volume);
    void SetQuality(int level);
    void TpsSens(float sens);
    void TpsAdsSens(float sens);
    void FpsSens(float sens);
    void FpsAdsSens(float sens);
    void ControlSettings();
    void CloseControlSettings();
    void Quitgame();
    void Dele();
    void LoadValues();
    // Leaving the level from the pause panel: the paused banner goes with the level.
    void Restart();
    void Mainmenu();

protected:
    void start() override { LoadValues(); }
    void update() override;

private:
    void showBanner();
    bool mSettingsUnderControls = false;
    void showPage(sl::SceneObject* page);
};

} // namespace game
