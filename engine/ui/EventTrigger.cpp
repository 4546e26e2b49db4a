/*
 * Registers the six event lists for level data to bind; the header's inline pointer hooks raise
 * them.
 */
#include "engine/ui/EventTrigger.h"

namespace sl {

void EventTrigger::describe(Describer& d) {
    d.field("pointerDown", pointerDown);
    d.field("pointerUp", pointerUp);
    d.field("pointerClick", pointerClick);
    d.field("beginDrag", beginDrag);
    d.field("drag", drag);
    d.field("endDrag", endDrag);
}

} // namespace sl
