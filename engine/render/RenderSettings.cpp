/*
 * Clamps the quality level to 0..2 and maps it to the 3D scene's resolution scale.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>

namespace sl {

void RenderSettings::setQuality(int level) { sQuality = std::clamp(level, 0, 2); }

float RenderSettings::resolutionScale() {
    switch (sQuality) {
    case 0: return 0.6f;
    case 1: return 0.85f;
    default: return 1.0f;
    }
}

} // namespace sl
