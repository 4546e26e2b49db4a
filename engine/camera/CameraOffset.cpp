/*
 * Shifts the camera position by an offset turned into world axes by the current rotation; a
 * non-finite component skips the shift.
 */
#include "engine/camera/CameraOffset.h"

#include <cmath>

namespace sl {

void CameraOffset::describe(Describer& d) { d.field("offset", offset, {-100, 100, "m"}); }

void CameraOffset::postProcess(VirtualCamera&, CameraState& state, float) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y) || !std::isfinite(offset.z)) return;
    state.position += state.rotation * offset;
}

} // namespace sl
