#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace sl {

// The drawn piece of one bone of an articulated character: a primitive placed in the bone's
// space. The renderer draws every enabled BoneShape on an active object.
class BoneShape : public Component {
    SL_COMPONENT(BoneShape)
public:
    std::string shape = "box";      // "box" | "capsule" | "sphere"
    glm::vec3 size{0.1f};           // metres, along the bone's x, y, z (sphere: x is the diameter)
    glm::vec3 center{0.0f};         // metres, in the bone's space
    Color color{{0.8f, 0.8f, 0.8f, 1.0f}};

    void describe(Describer& d) override;
};

} // namespace sl
