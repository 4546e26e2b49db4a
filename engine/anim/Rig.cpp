/*
 * Publishes the rig's weight as a field and a settable operation.
 */
#include "engine/anim/Rig.h"

namespace sl {

void Rig::describe(Describer& d) {
    d.field("weight", weight, {0, 1});
    d.op("setWeight", [this](float w) { weight = w; });
}

} // namespace sl
