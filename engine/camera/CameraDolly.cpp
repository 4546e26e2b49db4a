/*
 * Slides the camera along its view direction during post-processing, changing the position and
 * leaving rotation and lens alone. A distance that is zero, negative or non-finite turns it off.
 */
#include "engine/camera/CameraDolly.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace sl {

void CameraDolly::describe(Describer& d) {
    d.field("distance", distance, {0, 50, "m"});
    d.field("keep", keep, {0, 50, "m"});
}

void CameraDolly::postProcess(VirtualCamera& cam, CameraState& state, float) {
    if (!std::isfinite(distance) || !(distance > 0.0f)) return;
    const glm::vec3 forward = state.rotation * glm::vec3(0, 0, 1);
    float step = distance;
    if (SceneObject* pivot = cam.lookAt ? cam.lookAt.get() : cam.follow.get()) {
        const float ahead = glm::dot(pivot->transform().position() - state.position, forward);
        const float least = std::isfinite(keep) ? std::max(0.0f, keep) : 0.0f;
        // With distance 3, keep 2 and the pivot 4 m ahead, the step is 2; a pivot nearer than
        // keep, or behind, gives 0, never a backward move.
        step = std::clamp(ahead - least, 0.0f, distance);
    }
    state.position += forward * step;
}

} // namespace sl
