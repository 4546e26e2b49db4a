/*
 * Keeps the on/off state and its graphic in step. Clicks go through setIsOn, which updates the
 * graphic before it tells listeners, while setIsOnWithoutNotify skips the listeners.
 */
#include "engine/ui/Toggle.h"

namespace sl {

void Toggle::describe(Describer& d) {
    Selectable::describe(d);
    d.field("isOn", mIsOn);
    d.field("graphic", graphic);
    d.field("onValueChanged", onValueChanged);
    d.op("setIsOn", [this](bool v) { setIsOn(v); });
}

void Toggle::refresh() {
    if (Graphic* g = graphic.get()) g->setEnabled(mIsOn);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    mIsOn = on;
    refresh();
}

void Toggle::setIsOn(bool on) {
    if (on == mIsOn) return;
    setIsOnWithoutNotify(on);
    onValueChanged.invoke(mIsOn);
}

void Toggle::onPointerClick(const PointerEvent&) {
    if (isInteractable()) setIsOn(!mIsOn);
}

} // namespace sl
