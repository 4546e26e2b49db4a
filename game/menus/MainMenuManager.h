#pragma once

#include "engine/scene/Behaviour.h"

#include <memory>

namespace sl {
class AsyncOperation;
class AudioMixer;
class Dropdown;
class Image;
class Slider;
class Text;
} // namespace sl

namespace game {

// The main menu (level index 0): the coin total, the settings pages (look sensitivity, sound,
// graphics), the quit and credits panels and the way into the level selection. Its first start
// on a device writes the first-run settings; every later start reads them back into the
// controls. Controls are set without notifying their listeners, so showing a value never
// stores it again.
class MainMenuManager : public sl::Behaviour {
    SL_COMPONENT(MainMenuManager)
public:
    sl::Handle<sl::AudioMixer> audioMixer;
    sl::Handle<sl::SceneObject> settingsPanel;
    sl::Handle<sl::SceneObject> OptionSens;
    sl::Handle<sl::SceneObject> OptionSound;
    sl::Handle<sl::SceneObject> OptionGraphics;
    sl::Handle<sl::SceneObject> LoadingPanel;
    sl::Handle<sl::Slider> VolumeSlid;
    sl::Handle<sl::Slider> TpsSlid;
    sl::Handle<sl::Slider> TpsAdsSlid;
    sl::Handle<sl::Slider> FpsSlid;
    sl::Handle<sl::Slider> FpsAdsSlide;
    sl::Handle<sl::Dropdown> GraphicsList;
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
    void Selectsensitvity();
    void SelectSound();
    void SelectFGraphics();
    void StarGame();
    void SetVolume(float volume);
    void SetQuality(int level);
    void TpsSens(float sens);
    void TpsAdsSens(float sens);
    void FpsSens(float sens);
    void FpsAdsSens(float sens);
    void LoadValues();

    // The load started by StarGame (null before).
    const std::shared_ptr<sl::AsyncOperation>& loading() const { return mLoading; }

protected:
    void start() override;
    void update() override;

private:
    sl::Routine LoadSceneAsync(int index);
    void showPage(sl::SceneObject* page);
    std::shared_ptr<sl::AsyncOperation> mLoading;
};

} // namespace game
