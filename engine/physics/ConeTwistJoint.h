#pragma once

#include "engine/physics/Joint.h"

namespace sl {

// A ball joint at `anchor` whose twist axis `axis` may swing inside a cone (swingSpan1 about
// the joint's y, swingSpan2 about its z, degrees) and twist by up to twistSpan degrees.
class ConeTwistJoint : public Joint {
    SL_COMPONENT(ConeTwistJoint)
public:
    float swingSpan1 = 45.0f;
    float swingSpan2 = 45.0f;
    float twistSpan = 20.0f;

    void describe(Describer& d) override;
};

} // namespace sl
