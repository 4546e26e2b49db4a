#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sl {

// A camera pose and lens: world position (metres), world rotation (looks along +z),
// vertical field of view (degrees).
struct CameraState {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    float fieldOfView = 60.0f;
};

} // namespace sl
