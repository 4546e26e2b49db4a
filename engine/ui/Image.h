#pragma once

#include "engine/ui/Graphic.h"

#include <string>

namespace sl {

enum class FillMethod : int { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

// A sprite (a texture name; "" draws a plain rectangle of the colour), drawn partly by
// fillAmount: Horizontal fills from the left (fillOrigin 1: from the right), Vertical from the
// bottom (fillOrigin 1: from the top), Radial360 sweeps round the centre starting at the top
// (fillOrigin 0..3 = bottom, right, top, left as the start) clockwise unless fillClockwise is off.
class Image : public Graphic {
    SL_COMPONENT(Image)
public:
    std::string sprite;
    float fillAmount = 1.0f; // 0..1, clamped when drawn
    int fillMethod = static_cast<int>(FillMethod::Horizontal);
    int fillOrigin = 0;
    bool fillClockwise = true;

    void describe(Describer& d) override;
    // fillAmount limited to 0..1 (0 for non-finite values).
    float clampedFill() const;
};

} // namespace sl
