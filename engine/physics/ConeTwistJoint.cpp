/*
 * Adds the two swing limits and the twist limit to the joint's fields.
 */
#include "engine/physics/ConeTwistJoint.h"

namespace sl {

void ConeTwistJoint::describe(Describer& d) {
    Joint::describe(d);
    d.field("swingSpan1", swingSpan1);
    d.field("swingSpan2", swingSpan2);
    d.field("twistSpan", twistSpan);
}

} // namespace sl
