/*
 * Describes the shape's fields and keeps the scene's set of enabled BoneShapes current, with
 * mSetSlot marking this one's place from enable to disable.
 */
#include "engine/anim/BoneShape.h"

#include "engine/scene/EnabledSet.h"
#include "engine/scene/Scene.h"

namespace sl {

void BoneShape::describe(Describer& d) {
    d.field("shape", shape);
    d.field("size", size, {0.001, 10, "m"});
    d.field("center", center, {-10, 10, "m"});
    d.field("color", color);
    d.field("drawn", drawn);
}

void BoneShape::awake() { scene().system<EnabledSet<BoneShape>>(); }
void BoneShape::onEnable() { scene().system<EnabledSet<BoneShape>>().add(*this, mSetSlot); }
void BoneShape::onDisable() {
    // The set may be absent here, and then there is nothing to leave.
    if (auto* set = scene().findSystem<EnabledSet<BoneShape>>()) set->remove(mSetSlot);
}

} // namespace sl
