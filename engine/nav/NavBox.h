#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sl {

// A solid box obstacle of the level, in world space: its top is walkable, its inside and the
// floor under it are not.
struct NavBox {
    glm::vec3 center{0.0f};
    glm::vec3 halfExtents{0.5f};
    glm::quat rotation{1, 0, 0, 0};
};

} // namespace sl
