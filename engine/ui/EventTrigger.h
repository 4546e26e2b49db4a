#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/EventList.h"

namespace sl {

// Raises an event list for each pointer hook its element receives, so that level data can bind
// a control's press and release to operations (each binding with its own constant argument,
// e.g. a pedal passing 1 on press and 0 on release).
class EventTrigger : public Behaviour {
    SL_COMPONENT(EventTrigger)
public:
    EventList<> pointerDown;
    EventList<> pointerUp;
    EventList<> pointerClick;
    EventList<> beginDrag;
    EventList<> drag;
    EventList<> endDrag;

    void describe(Describer& d) override;
    void onPointerDown(const PointerEvent&) override { pointerDown.invoke(); }
    void onPointerUp(const PointerEvent&) override { pointerUp.invoke(); }
    void onPointerClick(const PointerEvent&) override { pointerClick.invoke(); }
    void onBeginDrag(const PointerEvent&) override { beginDrag.invoke(); }
    void onDrag(const PointerEvent&) override { drag.invoke(); }
    void onEndDrag(const PointerEvent&) override { endDrag.invoke(); }
};

} // namespace sl
