/*
 * Freezes game time and shows the win panel when an object tagged "Car" enters the trigger.
 * GotoMain sets the time scale back to 1 before loading scene 0, so the menu does not start
 * frozen.
 */
#include "game/flow/GameComplete.h"

#include "engine/assets/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scene.h"

namespace game {

void GameComplete::describe(sl::Describer& d) {
    d.field("WinPanel", WinPanel);
    d.op("GotoMain", [this] { GotoMain(); });
}

void GameComplete::Enter(sl::SceneObject& other) {
    if (!other.compareTag("Car")) return;
    scene().time().setTimeScale(0);
    if (sl::SceneObject* panel = WinPanel.get()) panel->setActive(true);
}

void GameComplete::GotoMain() {
    scene().time().setTimeScale(1);
    scene().runtime().scenes().loadScene(0);
}

} // namespace game
