/*
 * Places rows again on each update, so showing or hiding one closes the gaps.
 */
#include "game/menus/MenuRowLayout.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace game {

void MenuRowLayout::describe(sl::Describer& d) {
    d.field("top", top, {-100000, 100000, "px"});
    d.field("spacing", spacing, {0, 100000, "px"});
}

void MenuRowLayout::layout() {
    int row = 0;
    for (sl::Transform* c : transform().children()) {
        // A hidden child takes no row; an active one without a RectTransform still uses one up.
        if (!c->object().activeSelf()) continue;
        if (sl::RectTransform* r = c->object().getComponent<sl::RectTransform>()) {
            r->anchorMin.y = r->anchorMax.y = 1.0f;
            r->pivot.y = 0.5f;
            // With top 40 and spacing 80, the third row lies at -200.
            r->anchoredPosition.y = -(top + spacing * float(row));
        }
        ++row;
    }
}

} // namespace game
