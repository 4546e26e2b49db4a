#pragma once

#include "engine/scene/Behaviour.h"

#include <memory>
#include <string>
#include <vector>

namespace sl {
class AsyncOperation;
class Button;
class Image;
} // namespace sl

namespace game {

// The level selection (level index 1): one button per level, named as the level's scene, of
// which the first "levelsUnlocked" can be pressed; a start button loads the chosen level behind
// a loading screen, and the back key returns to the main menu unless a load is under way.
class LevelManager : public sl::Behaviour {
    SL_COMPONENT(LevelManager)
public:
    std::string Levelname;
    std::vector<sl::Handle<sl::Button>> buttons;
    int unlockedlevelsNumber = 0;
    int TotalLevel = 0;
    sl::Handle<sl::Image> loadingbar;
    sl::Handle<sl::SceneObject> LoadingPanel;

    void describe(sl::Describer& d) override;

    // A level button passes itself; from level data it passes its own object name.
    void SelectLevel(sl::Button& btn);
    void SelectLevel(const std::string& sceneName) { Levelname = sceneName; }
    void StartGame();
    void Backbut();

    const std::shared_ptr<sl::AsyncOperation>& loading() const { return mLoading; }

protected:
    void start() override;
    void update() override;

private:
    sl::Routine LoadSceneAsync(std::string name);
    std::shared_ptr<sl::AsyncOperation> mLoading;
};

} // namespace game
