/*
 * Toggles the panel by its own active flag: Hint hides it when active, otherwise shows it and
 * schedules Fade by name. Fade only deactivates, so running it on a hidden panel changes nothing.
 */
#include "game/flow/ObjectiveHint.h"

#include "engine/scene/SceneObject.h"

namespace game {

void ObjectiveHint::describe(sl::Describer& d) {
    d.field("Objectivepanel", Objectivepanel);
    d.op("Hint", [this] { Hint(); });
    d.op("Fade", [this] { Fade(); });
}

void ObjectiveHint::Hint() {
    sl::SceneObject* panel = Objectivepanel.get();
    if (!panel) return;
    if (panel->activeSelf()) {
        panel->setActive(false);
        return;
    }
    panel->setActive(true);
    invoke("Fade", 2.0f);
}

void ObjectiveHint::Fade() {
    if (sl::SceneObject* panel = Objectivepanel.get()) panel->setActive(false);
}

} // namespace game
