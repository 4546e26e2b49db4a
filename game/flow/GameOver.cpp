#include "game/flow/GameOver.h"

#include "engine/assets/Application.h"
#include "engine/assets/SceneManager.h"
#include "engine/scene/Time.h"

namespace game {

void GameOver::describe(sl::Describer& d) {
    d.field("LevelName", LevelName);
    d.op("Retry", [this] { Retry(); });
    d.op("Mainmenu", [this] { Mainmenu(); });
    d.op("Levlmenu", [this] { Levlmenu(); });
    d.op("Quit", [this] { Quit(); });
}

void GameOver::Retry() {
    sl::Time::setTimeScale(1);
    // The HUD prefab is shared by every level, so an empty name stands for "this level".
    sl::SceneManager::loadScene(LevelName.empty() ? sl::SceneManager::currentName() : LevelName);
}

void GameOver::Mainmenu() {
    sl::Time::setTimeScale(1);
    sl::SceneManager::loadScene(0);
}

void GameOver::Levlmenu() {
    sl::Time::setTimeScale(1);
    sl::SceneManager::loadScene(1);
}

void GameOver::Quit() { sl::Application::quit(); }

} // namespace game
