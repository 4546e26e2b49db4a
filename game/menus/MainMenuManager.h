#pragma once

#include "game/menus/SettingsScreen.h"

#include <memory>

namespace sl {
class AsyncOperation;
class Image;
class Text;
} // namespace sl

namespace game {

// The main menu (level index 0): the coin total, the settings pages (look sensitivity, sound,
// graphics: the SettingsScreen it shares with the pause menu), the quit and credits panels and
// the way into the level selection. Its first start on a device writes the first-run settings;
// every later start reads them back into the controls.
class MainMenuManager : public SettingsScreen {
    SL_COMPONENT(MainMenuManager)
public:
    sl::Handle<sl::SceneObject> settingsPanel;
    sl::Handle<sl::SceneObject> LoadingPanel;
    sl::Handle<sl::Text> Gcoin;
    sl::Handle<sl::Image> loadingbar;
    int Ramsize = 0; // megabytes; decides the first-run graphics quality
    sl::Handle<sl::SceneObject> quitpanel;
    sl::Handle<sl::SceneObject> creditsPanel;

    void describe(sl::Describer& d) override;

    void closeSetting();
    void Settings();
    void closeQuit();
    void openQuit();
    void QuitGame();
    void Credits();
    void closeCredits();
    void StarGame();
    void LoadValues();

    // The load started by StarGame (null before).
    const std::shared_ptr<sl::AsyncOperation>& loading() const { return mLoading; }

protected:
    void start() override;
    void update() override;

private:
    sl::Routine LoadSceneAsync(int index);
    std::shared_ptr<sl::AsyncOperation> mLoading;
};

} // namespace game
