/*
 * Adds the concrete physics component types, and Terrain with them, to ComponentRegistry in one
 * call.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/terrain/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/WheelVehicle.h"
#include "engine/scene/ComponentRegistry.h"

namespace sl {

void PhysicsComponents::registerAll() {
    // add takes the type as a template argument, so a new component needs its own line here and
    // its header above; the bases Collider and Joint have none.
    ComponentRegistry::add<RigidBody>();
    ComponentRegistry::add<BoxCollider>();
    ComponentRegistry::add<SphereCollider>();
    ComponentRegistry::add<CapsuleCollider>();
    ComponentRegistry::add<MeshCollider>();
    ComponentRegistry::add<TerrainCollider>();
    ComponentRegistry::add<Terrain>();
    ComponentRegistry::add<HingeJoint>();
    ComponentRegistry::add<ConeTwistJoint>();
    ComponentRegistry::add<WheelVehicle>();
}

} // namespace sl
