/*
 * Explode pushes each direct child that has a rigid body away from this object's position, with a
 * force drawn per piece, and schedules all the children for removal.
 */
#include "game/weapons/ExplodeObj.h"

#include "engine/physics/RigidBody.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"

#include <vector>

namespace game {

void ExplodeObj::describe(sl::Describer& d) {
    d.field("minforce", minforce, {0, 1000000, "N"});
    d.field("maxforce", maxforce, {0, 1000000, "N"});
    d.field("radius", radius, {0, 1000, "m"});
    d.field("DestroyDelay", DestroyDelay, {0, 3600, "s"});
    d.op("Explode", [this] { Explode(); });
}

void ExplodeObj::Explode() {
    const glm::vec3 centre = transform().position();
    // A body deeper in the hierarchy gets no push of its own.
    const std::vector<sl::Transform*> pieces = transform().children(); // a copy: removal is deferred anyway
    for (sl::Transform* t : pieces) {
        sl::SceneObject& piece = t->object();
        if (auto* body = piece.getComponent<sl::RigidBody>())
            body->addExplosionForce(sl::Random::range(minforce, maxforce), centre, radius, 0.0f, sl::ForceMode::Force);
        // Pieces without a rigid body are not thrown, but are still removed after the delay.
        scene().destroy(piece, DestroyDelay);
    }
}

} // namespace game
