/*
 * Shows the chosen level by its readable title and enables the start button once there is a
 * choice. Titles are looked up once at start; each frame then compares the manager's Levelname
 * with the button names.
 */
#include "game/menus/SelectedLevelLabel.h"

#include "game/menus/LevelManager.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

void SelectedLevelLabel::describe(sl::Describer& d) {
    d.field("manager", manager);
    d.field("text", text);
    d.field("startButton", startButton);
}

void SelectedLevelLabel::start() {
    mTitles.clear();
    if (const LevelManager* m = manager.get())
        for (const sl::Handle<sl::Button>& b : m->buttons) {
            sl::Text* title = nullptr;
            if (sl::Button* btn = b.get())
                if (sl::Transform* label = btn->transform().find("Title")) title = label->object().getComponent<sl::Text>();
            // An entry is added even when no title was found, so index i here still means button i
            // in the manager.
            mTitles.emplace_back(title);
        }
}

void SelectedLevelLabel::update() {
    LevelManager* m = manager.get();
    if (!m) return;
    if (sl::Text* t = text.get()) {
        std::string shown = m->Levelname;
        // The level buttons carry the scene names; their labels are what the player reads.
        for (std::size_t i = 0; i < m->buttons.size(); ++i) {
            sl::Button* btn = m->buttons[i].get();
            if (!btn || btn->object().name != m->Levelname) continue;
            // Without a title the scene name itself stays on show; the size check covers buttons
            // added after start.
            if (sl::Text* lt = i < mTitles.size() ? mTitles[i].get() : nullptr) shown = lt->text;
        }
        t->text = m->Levelname.empty() ? "Choose a level" : "Selected: " + shown;
    }
    if (sl::Button* s = startButton.get()) s->interactable = !m->Levelname.empty();
}

} // namespace game
