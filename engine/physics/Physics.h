/*
 * Gives code that holds only a scene access to its physics. No state is kept here: the calls find
 * the world through world() and pass their arguments on. The full PhysicsWorld header is needed
 * because the default arguments use its members.
 */
#pragma once

#include "engine/physics/PhysicsWorld.h"

namespace sl {

class Scene;

// The physics queries on a scene's world; with no world they report nothing. See PhysicsWorld for
// the meaning of each. Behaviours pass their own scene (scene()).
class Physics {
public:
    // May return null, so check the result before use; the other calls here do so themselves.
    static PhysicsWorld* world(const Scene& scene);
    static bool raycast(const Scene& scene, const glm::vec3& origin, const glm::vec3& dir, float maxDistance, RaycastHit& hit,
                        LayerMask mask = PhysicsWorld::defaultRaycastLayers(),
                        QueryTriggers triggers = QueryTriggers::Ignore);
    // Tells only whether something was hit. To pass a mask, pass a distance too, as defaults can
    // be left out only from the right.
    static bool raycast(const Scene& scene, const glm::vec3& origin, const glm::vec3& dir,
                        float maxDistance = PhysicsWorld::kMaxRayLength,
                        LayerMask mask = PhysicsWorld::defaultRaycastLayers(),
                        QueryTriggers triggers = QueryTriggers::Ignore);
    // out is emptied on each call, so one vector can be reused but cannot gather the hits of
    // several rays.
    static int raycastAll(const Scene& scene, const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                          std::vector<RaycastHit>& out, LayerMask mask = PhysicsWorld::defaultRaycastLayers(),
                          QueryTriggers triggers = QueryTriggers::Ignore);
    static bool linecast(const Scene& scene, const glm::vec3& start, const glm::vec3& end, RaycastHit& hit,
                         LayerMask mask = PhysicsWorld::defaultRaycastLayers(),
                         QueryTriggers triggers = QueryTriggers::Ignore);
    static bool linecast(const Scene& scene, const glm::vec3& start, const glm::vec3& end,
                         LayerMask mask = PhysicsWorld::defaultRaycastLayers(),
                         QueryTriggers triggers = QueryTriggers::Ignore);
    static bool sphereCast(const Scene& scene, const glm::vec3& origin, float radius, const glm::vec3& dir, float maxDistance,
                           RaycastHit& hit, LayerMask mask = PhysicsWorld::defaultRaycastLayers(),
                           QueryTriggers triggers = QueryTriggers::Ignore, const SceneObject* ignore = nullptr);
    // Overlaps default to all layers, unlike the casts above, which default to
    // defaultRaycastLayers().
    static int overlapSphere(const Scene& scene, const glm::vec3& centre, float radius, std::span<Collider*> buffer,
                             LayerMask mask = LayerMask::all(), QueryTriggers triggers = QueryTriggers::Ignore);
    static int overlapSphere(const Scene& scene, const glm::vec3& centre, float radius, std::vector<Collider*>& out,
                             LayerMask mask = LayerMask::all(), QueryTriggers triggers = QueryTriggers::Ignore);
    // Acts only on the world this scene has at the time of the call; another scene needs its own
    // call.
    static void ignoreLayerCollision(const Scene& scene, int layerA, int layerB, bool ignore = true);
    static glm::vec3 gravity(const Scene& scene);
    // The const covers the Scene alone: its world is changed through the pointer that world()
    // returns.
    static void setGravity(const Scene& scene, const glm::vec3& g);
};

} // namespace sl
