/*
 * Describes the hinge's limit switch and its angles, after the fields shared by joints.
 */
#include "engine/physics/HingeJoint.h"

namespace sl {

void HingeJoint::describe(Describer& d) {
    Joint::describe(d);
    d.field("useLimits", useLimits);
    d.field("min", min, {-180, 180, "deg"});
    d.field("max", max, {-180, 180, "deg"});
}

} // namespace sl
