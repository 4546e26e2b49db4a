#pragma once

#include "engine/anim/RigConstraint.h"
#include "engine/scene/Handle.h"

#include <vector>

namespace sl {

// Makes `constrainedObject` follow the weighted blend of its sources as if it were their child.
// With maintainOffset (default) each source keeps the offset the object had from it when the
// constraint first ran; otherwise the object takes the sources' poses. Sources whose weight is 0
// do not count; all weights 0 leave the object where it is. Change sourceWeights at any time
// (setSourceWeight).
class MultiParentConstraint : public RigConstraint {
    SL_COMPONENT(MultiParentConstraint)
public:
    Handle<SceneObject> constrainedObject;
    std::vector<Handle<SceneObject>> sourceObjects;
    std::vector<float> sourceWeights; // one per source; a missing entry counts 0
    bool maintainOffset = true;

    void describe(Describer& d) override;
    void setSourceWeight(int index, float w);
    float getSourceWeight(int index) const;
    // Takes the offsets again from the current poses.
    void captureOffsets();

protected:
    void apply(float w) override;

private:
    struct Offset {
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
    };
    std::vector<Offset> mOffsets;
    bool mCaptured = false;
};

} // namespace sl
