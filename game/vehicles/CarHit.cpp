#include "game/vehicles/CarHit.h"

#include "engine/physics/RigidBody.h"

namespace game {

void CarHit::describe(sl::Describer& d) { d.field("rb", rb); }

void CarHit::start() { rb = getComponent<sl::RigidBody>(); }

void CarHit::onCollisionEnter(const sl::Collision& c) {
    sl::SceneObject* other = c.gameObject.get();
    if (!other || !other->compareTag("Car")) return;
    if (sl::RigidBody* body = rb.get()) body->isKinematic = false;
}

} // namespace game
