#include "game/player/FixedTouchField.h"

#include "engine/assets/DisplaySettings.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ActionButton.h"

namespace game {

void FixedTouchField::describe(sl::Describer& d) {
    d.field("TouchDist", TouchDist, {-100000, 100000, "px"});
    d.field("PointerOld", PointerOld, {-100000, 100000, "px"});
    d.field("PointerId", PointerId, {-1, 1000000});
    d.field("Pressed", Pressed);
    d.field("firebutton", firebutton);
    d.field("panel", panel);
}

void FixedTouchField::onPointerDown(const sl::PointerEvent& e) {
    if (firebutton && panel) panel->setActive(true);
    Pressed = true;
    PointerId = e.pointerId;
    PointerOld = e.position;
}

void FixedTouchField::onPointerUp(const sl::PointerEvent&) {
    if (firebutton && panel) panel->setActive(false);
    Pressed = false;
}

void FixedTouchField::update() {
    if (!Pressed) {
        TouchDist = glm::vec2(0.0f);
        return;
    }
    // A key or pad button holding the control (the fire button on the Fire action) is no
    // finger: it does not drag. Read as the mouse, the jump from the control's centre to
    // wherever the mouse was swung the view on every shot fired with the mouse button.
    if (PointerId == sl::ActionButton::kPointerId) {
        TouchDist = glm::vec2(0.0f);
        return;
    }
    // The pointer id is used as an index into the current touches; anything else (the mouse,
    // touches that ended out of order) reads the mouse position.
    glm::vec2 p;
    if (PointerId >= 0 && PointerId < sl::Input::touchCount()) p = sl::Input::getTouch(PointerId).position;
    else p = sl::Input::mousePosition();
    TouchDist = p - PointerOld;
    // The player's invert-look setting flips the vertical drag for every look field.
    if (scene().runtime().display().values().invertLook) TouchDist.y = -TouchDist.y;
    PointerOld = p;
}

} // namespace game
