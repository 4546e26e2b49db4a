/*
 * Adds the text's own fields after those of Graphic.
 */
#include "engine/ui/Text.h"

namespace sl {

void Text::describe(Describer& d) {
    Graphic::describe(d);
    d.field("text", text);
    d.field("fontSize", fontSize);
    d.field("alignment", alignment);
}

} // namespace sl
