#pragma once

#include "engine/scene/EventList.h"
#include "engine/ui/Selectable.h"

namespace sl {

// A pressable control: a click (press and release on it) raises onClick while interactable.
class Button : public Selectable {
    SL_COMPONENT(Button)
public:
    EventList<> onClick;

    void describe(Describer& d) override;
    // Raises onClick as a click would (nothing when not interactable).
    void click();
    void onPointerClick(const PointerEvent& e) override;
};

} // namespace sl
