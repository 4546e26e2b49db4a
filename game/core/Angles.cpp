/*
 * Wraps angles and derives turns from them: from 350 to 10, -340 wraps to 20.
 */
#include "game/core/Angles.h"

#include <cmath>

namespace game {

float Angles::wrap360(float a) {
    float r = std::fmod(a, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative remainder plus 360 can round to exactly 360, which must become 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

float Angles::delta(float from, float to) {
    float d = wrap360(to - from);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float Angles::yawOf(float x, float z) { return std::atan2(x, z) * 57.29577951308232f; }

} // namespace game
