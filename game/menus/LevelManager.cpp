/*
 * Locks every level button at the start, then each frame enables as many as the unlocked count
 * allows. A level button or a call with a name sets Levelname, and StartGame() loads that scene in
 * a coroutine that moves the loading bar once per frame. Escape goes back to scene 0 unless the
 * loading panel is showing.
 */
#include "game/menus/LevelManager.h"

#include "game/menus/MenuControls.h"
#include "game/core/StoredSettings.h"

#include "engine/assets/AsyncOperation.h"
#include "engine/assets/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <climits>

namespace game {

void LevelManager::describe(sl::Describer& d) {
    d.field("Levelname", Levelname);
    d.field("buttons", buttons);
    d.field("unlockedlevelsNumber", unlockedlevelsNumber, {0, 10000});
    d.field("TotalLevel", TotalLevel, {0, 10000});
    d.field("loadingbar", loadingbar);
    d.field("LoadingPanel", LoadingPanel);
    d.op("SelectLevel", [this](const std::string& name) { SelectLevel(name); });
    d.op("StartGame", [this] { StartGame(); });
    d.op("Backbut", [this] { Backbut(); });
}

void LevelManager::start() {
    if (!scene().prefs().hasKey(StoredSettings::kLevelsUnlocked)) scene().prefs().setInt(StoredSettings::kLevelsUnlocked, 1);
    // After the last level is won the count is one past it; anything further is held to that
    // here, but the stored progress is kept.
    unlockedlevelsNumber =
        StoredSettings::readInt(scene().prefs(), StoredSettings::kLevelsUnlocked, 1, TotalLevel < INT_MAX ? TotalLevel + 1 : INT_MAX, 1, 0, false);
    // Buttons are locked only here; update() enables them but never disables one again.
    for (const sl::Handle<sl::Button>& b : buttons)
        if (sl::Button* p = b.get()) p->interactable = false;
}

void LevelManager::update() {
    for (int i = 0; i < unlockedlevelsNumber; ++i) {
        // The count can be one past the last level: with 10 levels all won it is 11, and the loop
        // stops after index 9.
        if (i >= TotalLevel || i >= int(buttons.size())) break;
        if (sl::Button* b = buttons[std::size_t(i)].get()) b->interactable = true;
    }
    if (sl::Input::getKeyDown(sl::Key::Escape) && !MenuControls::shown(LoadingPanel)) Backbut();
}

void LevelManager::SelectLevel(sl::Button& btn) { Levelname = btn.object().name; }

void LevelManager::StartGame() {
    if (Levelname.empty()) return;
    MenuControls::setShown(LoadingPanel, true);
    startRoutine(LoadSceneAsync(Levelname));
}

void LevelManager::Backbut() { scene().runtime().scenes().loadScene(0); }

// The name is taken by value because the coroutine outlives the call and still uses it after being
// suspended.
sl::Routine LevelManager::LoadSceneAsync(std::string name) {
    std::shared_ptr<sl::AsyncOperation> op = scene().runtime().scenes().loadSceneAsync(name);
    mLoading = op;
    while (!op->isDone()) {
        if (loadingbar) loadingbar->fillAmount = MenuControls::loadingFill(op->progress());
        // Hands control back until the next frame; without it the loop would hold up the whole
        // game.
        co_await sl::NextFrame{};
    }
    // A level that cannot be loaded leaves this menu playing; give the player the buttons back.
    if (op->failed()) {
        sl::Log::write("level " + name + " could not be loaded: " + op->error());
        MenuControls::setShown(LoadingPanel, false);
    }
}

} // namespace game
