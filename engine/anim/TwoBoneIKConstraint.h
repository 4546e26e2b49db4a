#pragma once

#include "engine/anim/RigConstraint.h"
#include "engine/scene/Handle.h"

namespace sl {

// Places the `tip` of the chain root -> mid -> tip on `target` (a hand on a gun's grip), the mid
// joint (an elbow) on the side of `hint` when one is set; the tip takes the target's rotation by
// targetRotationWeight.
class TwoBoneIKConstraint : public RigConstraint {
    SL_COMPONENT(TwoBoneIKConstraint)
public:
    Handle<SceneObject> root, mid, tip, target, hint;
    float targetPositionWeight = 1.0f;
    float targetRotationWeight = 1.0f;

    void describe(Describer& d) override;

protected:
    void apply(float w) override;
};

} // namespace sl
