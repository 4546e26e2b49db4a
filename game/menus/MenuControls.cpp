/*
 * Wraps handle lookups so that menus can leave a panel or control unassigned: an empty handle
 * reads as hidden, and setting it does nothing.
 */
#include "game/menus/MenuControls.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace game {

bool MenuControls::shown(const sl::Handle<sl::SceneObject>& o) { return o && o->activeSelf(); }

void MenuControls::setShown(const sl::Handle<sl::SceneObject>& o, bool shown) {
    if (sl::SceneObject* p = o.get()) p->setActive(shown);
}

void MenuControls::show(const sl::Handle<sl::Slider>& s, float value) {
    if (sl::Slider* p = s.get()) p->setValueWithoutNotify(value);
}

void MenuControls::show(const sl::Handle<sl::Dropdown>& d, int value) {
    if (sl::Dropdown* p = d.get()) p->setValueWithoutNotify(value);
}

float MenuControls::loadingFill(float progress) {
    // NaN compares false with both bounds, so the clamp could not hold it. As an example of the
    // normal path, 0.45 fills half the bar.
    if (!std::isfinite(progress)) return 0.0f;
    return std::clamp(progress / 0.9f, 0.0f, 1.0f);
}

} // namespace game
