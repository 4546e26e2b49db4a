/*
 * Forwards each call to the PhysicsWorld of the given scene, looked up afresh every time and never
 * kept. Without a world, queries return false or 0, changes are dropped and gravity falls back to
 * a fixed value.
 */
#include "engine/physics/Physics.h"

#include "engine/scene/Scene.h"

namespace sl {

PhysicsWorld* Physics::world(const Scene& scene) { return scene.findSystem<PhysicsWorld>(); }

bool Physics::raycast(const Scene& scene, const glm::vec3& o, const glm::vec3& d, float len, RaycastHit& hit, LayerMask m, QueryTriggers t) {
    auto* w = world(scene);
    // With no world the call stops at w, and hit keeps what the caller had in it.
    return w && w->raycast(o, d, len, hit, m, t);
}
bool Physics::raycast(const Scene& scene, const glm::vec3& o, const glm::vec3& d, float len, LayerMask m, QueryTriggers t) {
    auto* w = world(scene);
    return w && w->raycast(o, d, len, m, t);
}
int Physics::raycastAll(const Scene& scene, const glm::vec3& o, const glm::vec3& d, float len, std::vector<RaycastHit>& out, LayerMask m,
                        QueryTriggers t) {
    // Cleared before the lookup, so hits from an earlier call are gone even when the scene has no
    // world.
    out.clear();
    auto* w = world(scene);
    return w ? w->raycastAll(o, d, len, out, m, t) : 0;
}
bool Physics::linecast(const Scene& scene, const glm::vec3& a, const glm::vec3& b, RaycastHit& hit, LayerMask m, QueryTriggers t) {
    auto* w = world(scene);
    return w && w->linecast(a, b, hit, m, t);
}
bool Physics::linecast(const Scene& scene, const glm::vec3& a, const glm::vec3& b, LayerMask m, QueryTriggers t) {
    auto* w = world(scene);
    return w && w->linecast(a, b, m, t);
}
bool Physics::sphereCast(const Scene& scene, const glm::vec3& o, float r, const glm::vec3& d, float len, RaycastHit& hit, LayerMask m,
                         QueryTriggers t, const SceneObject* ignore) {
    auto* w = world(scene);
    return w && w->sphereCast(o, r, d, len, hit, m, t, ignore);
}
int Physics::overlapSphere(const Scene& scene, const glm::vec3& c, float r, std::span<Collider*> buf, LayerMask m, QueryTriggers t) {
    auto* w = world(scene);
    return w ? w->overlapSphere(c, r, buf, m, t) : 0;
}
int Physics::overlapSphere(const Scene& scene, const glm::vec3& c, float r, std::vector<Collider*>& out, LayerMask m, QueryTriggers t) {
    auto* w = world(scene);
    return w ? w->overlapSphere(c, r, out, m, t) : 0;
}
void Physics::ignoreLayerCollision(const Scene& scene, int a, int b, bool ignore) {
    if (auto* w = world(scene)) w->ignoreLayerCollision(a, b, ignore);
}
glm::vec3 Physics::gravity(const Scene& scene) {
    auto* w = world(scene);
    return w ? w->gravity() : glm::vec3(0, -9.81f, 0);
}
void Physics::setGravity(const Scene& scene, const glm::vec3& g) {
    // Without a world g is not stored for later, so gravity() goes on returning (0, -9.81, 0)
    // whatever was passed here.
    if (auto* w = world(scene)) w->setGravity(g);
}

} // namespace sl
