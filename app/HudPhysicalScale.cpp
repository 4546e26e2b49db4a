#include "app/HudPhysicalScale.h"

#include <algorithm>
#include <cmath>

float HudPhysicalScale::forCssSize(double cssWidth, double cssHeight) {
    if (!(cssWidth > 0) || !(cssHeight > 0) || !std::isfinite(cssWidth) || !std::isfinite(cssHeight)) return 1.0f;
    // The HUD canvas's own scale (reference 1280x720, matched half by width, half by height).
    const double hud = std::sqrt((cssWidth / 1280.0) * (cssHeight / 720.0));
    const double button = 100.0 * hud;
    return float(std::clamp(double(kMinButtonCss) / button, 1.0, double(kMaxScale)));
}
