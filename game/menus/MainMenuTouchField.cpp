/*
 * Turns a held press into a per-frame drag distance: the pointer handlers record the press and its
 * position, and the frame update measures movement from there.
 */
#include "game/menus/MainMenuTouchField.h"

#include "engine/input/Input.h"

namespace game {

void MainMenuTouchField::describe(sl::Describer& d) {
    d.field("TouchDist", TouchDist, {-100000, 100000, "px"});
    d.field("PointerOld", PointerOld, {-100000, 100000, "px"});
    d.field("PointerId", PointerId, {-1, 1000000});
    d.field("Pressed", Pressed);
}

void MainMenuTouchField::onPointerDown(const sl::PointerEvent& e) {
    Pressed = true;
    PointerId = e.pointerId;
    // Starting from the press position keeps a jump from the previous drag out of the first delta.
    PointerOld = e.position;
}

void MainMenuTouchField::onPointerUp(const sl::PointerEvent&) { Pressed = false; }

void MainMenuTouchField::update() {
    if (!Pressed) {
        TouchDist = glm::vec2(0.0f);
        return;
    }
    const glm::vec2 current = PointerId >= 0 && PointerId < sl::Input::touchCount() ? sl::Input::getTouch(PointerId).position
                                                                                    : sl::Input::mousePosition();
    // Subtract before overwriting PointerOld: moving from x 100 to 112 gives 12, then 112 becomes
    // the next base.
    TouchDist = current - PointerOld;
    PointerOld = current;
}

} // namespace game
