#pragma once

#include "engine/scene/Component.h"

namespace sl {

// Base of the rig constraints, applied after the animation pose and IK of the frame (frame step
// 6). `weight` 0..1 blends from the animated pose (0: nothing changes) to the constrained one,
// times the weight of the nearest Rig on this object or above it.
class RigConstraint : public Component {
public:
    float weight = 1.0f;

    // The effective weight: own x Rig's, clamped to 0..1; 0 when the rig is disabled.
    float effectiveWeight() const;
    // Applies the constraint once (the AnimationSystem calls it).
    void evaluate();

protected:
    virtual void apply(float w) = 0;
    void onEnable() override;
    void onDisable() override;

private:
    bool mRegistered = false;
};

} // namespace sl
