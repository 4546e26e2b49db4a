/*
 * Polls the pages each frame and colours their tabs to match, so nothing has to report a page
 * change.
 */
#include "game/menus/PageTabs.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"

namespace game {

void PageTabs::describe(sl::Describer& d) {
    d.field("tabs", tabs);
    d.field("pages", pages);
    d.field("litColor", litColor);
    d.field("plainColor", plainColor);
}

void PageTabs::update() {
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        sl::Image* tab = tabs[i].get();
        if (!tab) continue;
        // A tab without a matching page, or with an empty page handle, stays plain.
        const sl::SceneObject* page = i < pages.size() ? pages[i].get() : nullptr;
        tab->color = page && page->activeSelf() ? litColor : plainColor;
    }
}

} // namespace game
