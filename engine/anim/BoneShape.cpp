#include "engine/anim/BoneShape.h"

namespace sl {

void BoneShape::describe(Describer& d) {
    d.field("shape", shape);
    d.field("size", size, {0.001, 10, "m"});
    d.field("center", center, {-10, 10, "m"});
    d.field("color", color);
    d.field("drawn", drawn);
}

} // namespace sl
