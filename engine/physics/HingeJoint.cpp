/*
 * Adds the limit switch and its range to the joint's fields.
 */
#include "engine/physics/HingeJoint.h"

namespace sl {

void HingeJoint::describe(Describer& d) {
    Joint::describe(d);
    d.field("useLimits", useLimits);
    d.field("min", min);
    d.field("max", max);
}

} // namespace sl
