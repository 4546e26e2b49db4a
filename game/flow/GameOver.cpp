#include "game/flow/GameOver.h"

#include "game/flow/Checkpoint.h"

#include "engine/scene/Application.h"
#include "engine/assets/SceneManager.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>

namespace game {

void GameOver::describe(sl::Describer& d) {
    d.field("LevelName", LevelName);
    d.op("Retry", [this] { Retry(); });
    d.op("Mainmenu", [this] { Mainmenu(); });
    d.op("Levlmenu", [this] { Levlmenu(); });
    d.op("Quit", [this] { Quit(); });
}

void GameOver::Retry() {
    scene().time().setTimeScale(1);
    // The HUD prefab is shared by every level, so an empty name stands for "this level".
    const std::string level = LevelName.empty() ? scene().runtime().scenes().currentName() : LevelName;
    // A checkpoint this level's play passed is where the retry starts.
    const nlohmann::json note = nlohmann::json::parse(scene().prefs().getString(Checkpoint::noteKey), nullptr, false);
    if (note.is_object() && note.value("level", "") == level) scene().prefs().setInt(Checkpoint::retryKey, 1);
    scene().runtime().scenes().loadScene(level);
}

void GameOver::Mainmenu() {
    scene().time().setTimeScale(1);
    scene().runtime().scenes().loadScene(0);
}

void GameOver::Levlmenu() {
    scene().time().setTimeScale(1);
    scene().runtime().scenes().loadScene(1);
}

void GameOver::Quit() { scene().runtime().application().quit(); }

} // namespace game
