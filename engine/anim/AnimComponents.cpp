/*
 * Lists in one call the animation component types that ComponentRegistry is to know; a new type
 * needs its header included above and its own add line in registerAll, as nothing here finds types
 * by itself.
 */
#include "engine/anim/AnimComponents.h"

#include "engine/anim/Animator.h"
#include "engine/anim/BoneShape.h"
#include "engine/anim/Humanoid.h"
#include "engine/anim/MultiAimConstraint.h"
#include "engine/anim/MultiParentConstraint.h"
#include "engine/anim/Rig.h"
#include "engine/anim/TwoBoneIKConstraint.h"
#include "engine/scene/ComponentRegistry.h"

namespace sl {

void AnimComponents::registerAll() {
    ComponentRegistry::add<Animator>();
    ComponentRegistry::add<Humanoid>();
    ComponentRegistry::add<BoneShape>();
    ComponentRegistry::add<Rig>();
    ComponentRegistry::add<MultiAimConstraint>();
    ComponentRegistry::add<TwoBoneIKConstraint>();
    ComponentRegistry::add<MultiParentConstraint>();
}

} // namespace sl
