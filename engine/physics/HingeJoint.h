#pragma once

#include "engine/physics/Joint.h"

namespace sl {

// Turns about `axis` through `anchor`; with useLimits, between min and max degrees.
class HingeJoint : public Joint {
    SL_COMPONENT(HingeJoint)
public:
    bool useLimits = false;
    float min = -45.0f; // degrees
    float max = 45.0f;  // degrees

    void describe(Describer& d) override;
};

} // namespace sl
