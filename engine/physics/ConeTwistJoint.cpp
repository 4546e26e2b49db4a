/*
 * Describes the cone-twist joint's three limit angles, in degrees, after the fields shared by
 * joints.
 */
#include "engine/physics/ConeTwistJoint.h"

namespace sl {

void ConeTwistJoint::describe(Describer& d) {
    Joint::describe(d);
    d.field("swingSpan1", swingSpan1, {0, 180, "deg"});
    d.field("swingSpan2", swingSpan2, {0, 180, "deg"});
    d.field("twistSpan", twistSpan, {0, 180, "deg"});
}

} // namespace sl
