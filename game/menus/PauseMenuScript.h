#pragma once

#include "game/menus/SettingsScreen.h"

namespace game {

class Myplayer;

// The in-level menu: pauses and resumes, shows a banner while paused, holds the main menu's
// settings window (SettingsScreen) and hands the look sensitivities to the player at once,
// opens the HUD customiser, and can wipe the stored preferences. At level start it loads the
// stored settings into its controls, the mixer, the graphics quality and the player.
class PauseMenuScript : public SettingsScreen {
    SL_COMPONENT(PauseMenuScript)
public:
    sl::Handle<sl::SceneObject> Menu;
    sl::Handle<sl::SceneObject> setting;
    sl::Handle<sl::SceneObject> ControlOption;
    sl::Handle<Myplayer> PlayerScript;

    void describe(sl::Describer& d) override;

    void PauseGame();
    void ResumeGame();
    void Settings();
    void ExitSettings();
    void SetQuality(int level) override;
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
    Myplayer* lookPlayer() override;

private:
    void showBanner();
    bool mSettingsUnderControls = false;
};

} // namespace game
