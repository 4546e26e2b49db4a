#pragma once

#include "engine/scene/Behaviour.h"

#include <vector>

namespace sl {
class RectTransform;
class Selectable;
} // namespace sl

namespace game {

// Keyboard focus for a menu: the arrow keys (and Tab) move between the controls that can be
// used, top to bottom and left to right; Return or Space presses a button or opens a list; left
// and right move a slider or a list's choice. Only the topmost open panel of `panels` (the last
// one shown) is walked, else the whole menu. A frame marks the focused control; a touch or a
// click hides it until the next key.
class MenuFocus : public sl::Behaviour {
    SL_COMPONENT(MenuFocus)
public:
    std::vector<sl::Handle<sl::SceneObject>> panels;
    sl::Handle<sl::RectTransform> highlight;
    sl::Handle<sl::Selectable> focused;

    void describe(sl::Describer& d) override;

    // The controls that focus walks now, in order.
    std::vector<sl::Selectable*> candidates() const;

protected:
    void update() override;
    void lateUpdate() override;
};

} // namespace game
