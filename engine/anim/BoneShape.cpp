/*
 * Exposes the bone's drawn primitive to the Describer, field by field.
 */
#include "engine/anim/BoneShape.h"

namespace sl {

void BoneShape::describe(Describer& d) {
    d.field("shape", shape);
    d.field("size", size);
    d.field("center", center);
    d.field("color", color);
}

} // namespace sl
