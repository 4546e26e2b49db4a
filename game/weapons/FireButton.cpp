/*
 * Turns pointer events on this object into calls on the linked MyButton; pressed is tracked even
 * when no button is linked.
 */
#include "game/weapons/FireButton.h"

#include "game/weapons/MyButton.h"

namespace game {

void FireButton::describe(sl::Describer& d) {
    d.field("button", button);
    d.field("pressed", pressed);
}

void FireButton::onPointerDown(const sl::PointerEvent&) {
    pressed = true;
    if (button) button->OnPointerDown();
}

void FireButton::onPointerUp(const sl::PointerEvent&) {
    pressed = false;
    if (button) button->OnPointerUp();
}

} // namespace game
