/*
 * Lists a text's own fields for the describer, after those of its base.
 */
#include "engine/ui/Text.h"

namespace sl {

void Text::describe(Describer& d) {
    Graphic::describe(d);
    d.field("text", text);
    d.field("fontSize", fontSize, {0, 1000, "px"});
    d.field("shrinkToFit", shrinkToFit);
    d.field("alignment", alignment, {0, 2});
}

} // namespace sl
