/*
 * Shows the stored difficulty in a list and, when a choice is made, saves it and has every object
 * found with the Enemy tag that carries AiWeapons take it up.
 */
#include "game/menus/DifficultySetting.h"

#include "game/ai/AiWeapons.h"
#include "game/ai/Difficulty.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Dropdown.h"

#include <vector>

namespace game {

void DifficultySetting::describe(sl::Describer& d) {
    d.field("list", list);
    d.op("SetDifficulty", [this](int level) { SetDifficulty(level); });
    d.op("LoadValue", [this] { LoadValue(); });
}

void DifficultySetting::LoadValue() {
    if (sl::Dropdown* l = list.get()) {
        // Set without notifying, since a change event would run SetDifficulty() merely for showing
        // the value.
        l->setValueWithoutNotify(Difficulty::stored(scene().prefs()));
        l->refreshShownValue();
    }
}

void DifficultySetting::SetDifficulty(int level) {
    // Stored first, because applyDifficulty() below is given no level.
    Difficulty::store(scene().prefs(), level);
    // Soldiers already in the fight change with the setting, not only the next level's.
    std::vector<sl::SceneObject*> enemies;
    scene().findAllWithTag("Enemy", enemies);
    for (sl::SceneObject* e : enemies)
        if (AiWeapons* w = e->getComponent<AiWeapons>()) w->applyDifficulty();
}

} // namespace game
