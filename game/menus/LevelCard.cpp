#include "game/menus/LevelCard.h"

#include "game/menus/LevelManager.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

void LevelCard::describe(sl::Describer& d) {
    d.field("manager", manager);
    d.field("button", button);
    d.field("lockMark", lockMark);
    d.field("selectedMark", selectedMark);
    d.field("message", message);
    d.field("lockedText", lockedText);
}

void LevelCard::awake() {
    if (!button) button = getComponent<sl::Button>();
}

void LevelCard::update() {
    const sl::Button* b = button.get();
    const bool open = b && b->isInteractable();
    if (sl::SceneObject* l = lockMark.get(); l && l->activeSelf() == open) l->setActive(!open);
    const LevelManager* m = manager.get();
    const bool chosen = open && m && m->Levelname == object().name;
    if (sl::SceneObject* s = selectedMark.get(); s && s->activeSelf() != chosen) s->setActive(chosen);
    // Choosing an open level answers the question a closed card raised.
    if (chosen && !mChosen)
        if (sl::Text* t = message.get()) t->text.clear();
    mChosen = chosen;
}

void LevelCard::onPointerClick(const sl::PointerEvent&) {
    const sl::Button* b = button.get();
    sl::Text* t = message.get();
    if (!t) return;
    // A press on an open card answers a closed card's message, also on the card already chosen.
    if (b && b->isInteractable()) t->text.clear();
    else t->text = lockedText;
}

} // namespace game
