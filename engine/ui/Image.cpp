/*
 * Describes a sprite's fields and limits its fill for drawing.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace sl {

void Image::describe(Describer& d) {
    Graphic::describe(d);
    d.field("sprite", sprite);
    d.field("fillAmount", fillAmount, {0, 1});
    d.field("fillMethod", fillMethod, {0, 4});
    d.field("fillOrigin", fillOrigin, {0, 3});
    d.field("fillClockwise", fillClockwise);
}

// The finite test comes first because std::clamp would hand a NaN back unchanged.
float Image::clampedFill() const { return std::isfinite(fillAmount) ? std::clamp(fillAmount, 0.0f, 1.0f) : 0.0f; }

} // namespace sl
