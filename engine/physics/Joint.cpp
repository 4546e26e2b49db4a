/*
 * Enters a joint in its scene's PhysicsWorld when it is enabled, takes it out when disabled, and
 * describes the fields joints share.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"

namespace sl {

void Joint::describe(Describer& d) {
    d.field("connectedBody", connectedBody);
    d.field("anchor", anchor, {-1000, 1000, "m"});
    d.field("axis", axis, {-1, 1});
}

void Joint::onEnable() { scene().system<PhysicsWorld>().addJoint(*this); }

void Joint::onDisable() {
    if (auto* w = scene().findSystem<PhysicsWorld>()) w->removeJoint(*this);
}

bool Joint::checkData(std::string& field, std::string& why) const {
    // Cleared because the fault lies with the object, not with a field of the joint.
    field.clear();
    if (!object().getComponent<RigidBody>()) return why = "a joint needs a RigidBody on its own object", false;
    return true;
}

} // namespace sl
