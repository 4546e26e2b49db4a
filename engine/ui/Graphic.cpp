/*
 * Registers the colour and pointer flag that drawn elements share.
 */
#include "engine/ui/Graphic.h"

namespace sl {

void Graphic::describe(Describer& d) {
    d.field("color", color);
    d.field("raycastTarget", raycastTarget);
}

} // namespace sl
