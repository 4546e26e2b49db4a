#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace sl {

// The piece of one bone of an articulated character: a primitive placed in the bone's space.
// The renderer draws every enabled BoneShape on an active object that is `drawn`, and casts the
// sun's shadow with every enabled one; the ragdoll's colliders and the hands' palm points are
// measured by it too, drawn or not.
class BoneShape : public Component {
    SL_COMPONENT(BoneShape)
public:
    std::string shape = "box";      // "box" | "capsule" | "sphere"
    glm::vec3 size{0.1f};           // metres, along the bone's x, y, z (sphere: x is the diameter)
    glm::vec3 center{0.0f};         // metres, in the bone's space
    Color color{{0.8f, 0.8f, 0.8f, 1.0f}};
    // False where a skinned mesh covers the bone: the shape is then the body's outline for
    // physics and shadows only.
    bool drawn = true;

    void describe(Describer& d) override;

protected:
    // Listed in the scene's EnabledSet<BoneShape> while enabled and active (the renderer reads it).
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    int mSetSlot = -1;
};

} // namespace sl
