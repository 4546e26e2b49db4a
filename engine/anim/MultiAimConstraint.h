#pragma once

#include "engine/anim/RigConstraint.h"
#include "engine/scene/Handle.h"

#include <vector>

namespace sl {

// Turns `constrainedObject` so that its `aimAxis` (local, default +z) points at the weighted
// average of the sources' positions. The turn is limited to `maxAngle` degrees.
class MultiAimConstraint : public RigConstraint {
    SL_COMPONENT(MultiAimConstraint)
public:
    Handle<SceneObject> constrainedObject;
    std::vector<Handle<SceneObject>> sourceObjects;
    std::vector<float> sourceWeights; // one per source; a missing entry counts 1
    glm::vec3 aimAxis{0, 0, 1};
    float maxAngle = 180.0f;

    void describe(Describer& d) override;

protected:
    void apply(float w) override;
};

} // namespace sl
