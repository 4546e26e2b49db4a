/*
 * Registers the press event and a by-name click; that operation and pointer clicks share one
 * interactable check.
 */
#include "engine/ui/Button.h"

namespace sl {

void Button::describe(Describer& d) {
    Selectable::describe(d);
    d.field("onClick", onClick);
    d.op("click", [this] { click(); });
}

void Button::click() {
    if (isInteractable()) onClick.invoke();
}

void Button::onPointerClick(const PointerEvent&) { click(); }

} // namespace sl
