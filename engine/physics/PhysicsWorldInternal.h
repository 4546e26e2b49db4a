#pragma once

// Internal to engine/physics: what the parts of the world (records, step, queries, vehicles)
// share about Bullet's objects. Not for game code.

#include "engine/physics/Broadphase.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <array>
#include <cstdint>
#include <vector>

namespace sl {

// Each broadphase proxy carries its layer bits in its filter group (for a body: the layers of
// its solid parts) and these flags in its filter mask, so that queries filter without leaving
// the proxy. Pairs are filtered by the PairFilter below instead of by these fields.
inline constexpr int kProxyTrigger = 1;
inline constexpr int kProxyBody = 2;

// Who a Bullet collision object belongs to.
struct Owner {
    ColliderRec* collider = nullptr; // static geometry or a body's trigger
    BodyRec* body = nullptr;         // the body (for a trigger: the body it follows)
    MergedGeometry* merged = nullptr; // a layer's merged static mesh
};

inline Owner ownerOf(const btCollisionObject* o) {
    Owner w;
    if (o->getUserIndex() == kColliderRec) {
        w.collider = static_cast<ColliderRec*>(o->getUserPointer());
        w.body = w.collider->body;
    } else if (o->getUserIndex() == kBodyRec) {
        w.body = static_cast<BodyRec*>(o->getUserPointer());
    } else if (o->getUserIndex() == kMergedRec) {
        w.merged = static_cast<MergedGeometry*>(o->getUserPointer());
    }
    return w;
}

// The collider behind a hit or contact on an object; childIndex is the compound child.
inline ColliderRec* colliderOf(const btCollisionObject* o, int childIndex) {
    const Owner w = ownerOf(o);
    if (w.collider) return w.collider;
    if (w.merged) // the triangle's piece (null while a piece that left waits for the rebuild)
        return childIndex >= 0 && std::size_t(childIndex) < w.merged->pieceOfTriangle.size()
                   ? w.merged->pieceOfTriangle[std::size_t(childIndex)]
                   : nullptr;
    if (w.body && childIndex >= 0 && std::size_t(childIndex) < w.body->solids.size()) return w.body->solids[childIndex];
    if (w.body && w.body->solids.size() == 1) return w.body->solids[0];
    return nullptr;
}

inline int layerOf(const Owner& w) {
    if (w.collider) return w.collider->collider->object().layer();
    if (w.body) return w.body->body->object().layer();
    if (w.merged) return w.merged->layer;
    return 0;
}

inline btTransform poseOf(const Transform& t) {
    return btTransform(toBt(t.rotation()), toBt(t.position()));
}

inline bool finitePose(const Transform& t) {
    const glm::quat q = t.rotation();
    return finite3(t.position()) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
           std::isfinite(q.w);
}

// The collider's shape pose in world space: the object's pose with the shape's centre applied.
inline btTransform colliderPose(const Collider& c) {
    const Transform& t = c.transform();
    const glm::vec3 p = t.position() + t.rotation() * (c.shapeCenter() * t.lossyScale());
    return btTransform(toBt(t.rotation()), toBt(p));
}

inline int depthOf(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

class Dispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    const PhysicsWorld* world = nullptr;

    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!a->isActive() && !b->isActive()) return false;
        const Owner oa = ownerOf(a), ob = ownerOf(b);
        if (!oa.body && !ob.body) return false;
        if (oa.body && oa.body == ob.body) return false;
        if (!a->checkCollideWith(b) || !b->checkCollideWith(a)) return false;
        if (!world->layersCollide(layerOf(oa), layerOf(ob))) return false;
        const bool trig = (oa.collider && oa.collider->trigger) || (ob.collider && ob.collider->trigger);
        const bool dynA = oa.body && !oa.collider && !oa.body->kinematic;
        const bool dynB = ob.body && !ob.collider && !ob.body->kinematic;
        return trig || dynA || dynB;
    }
};

// Keeps pairs that can never make a contact or a trigger event out of the pair cache: static
// pieces among themselves (triggers among them too), one body's own parts, kinematic bodies (a
// character's hit boxes) against each other or against static geometry, and layers that the
// world's matrix keeps apart (a soldier's volumes against the hit boxes of the soldiers around
// it). A body that changes between kinematic and simulated re-enters the broadphase, and an
// object whose layer (or whose layers' entry in the matrix) changes is paired again, so its pairs
// are looked at again.
// Whether an object's pairs can make events at all: a trigger, or a body that simulates.
inline bool pairsLive(const Owner& w) {
    return (w.collider && w.collider->trigger) || (w.body && !w.collider && !w.body->kinematic);
}

struct PairFilter : btOverlapFilterCallback {
    const PhysicsWorld* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        // First what each object carries (PhysicsWorld::notePairLayer): the layer it was paired
        // with and whether its pairs are live, so that most candidates in a crowd are turned
        // away without reaching their records.
        if (!world->layersCollide(o0->getUserIndex2(), o1->getUserIndex2())) return false;
        if (!((o0->getUserIndex3() | o1->getUserIndex3()) & 1)) return false;
        const Owner a = ownerOf(o0), b = ownerOf(o1);
        if (a.body == b.body) return false; // one body's parts, or two static pieces
        return pairsLive(a) || pairsLive(b);
    }
};

// Two poses equal within float noise (a pose taken apart and put together again).
inline bool nearlySame(const btTransform& x, const btTransform& y) {
    if ((x.getOrigin() - y.getOrigin()).length2() > 1e-10f) return false;
    for (int i = 0; i < 3; ++i)
        if ((x.getBasis()[i] - y.getBasis()[i]).length2() > 1e-10f) return false;
    return true;
}



// Bullet's world, noting every object that enters or leaves it (for the index by layer).
class World : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    bool objectsChanged = true;
    void addCollisionObject(btCollisionObject* o, int group, int mask) override {
        objectsChanged = true;
        btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
    }
    void removeCollisionObject(btCollisionObject* o) override {
        objectsChanged = true;
        btDiscreteDynamicsWorld::removeCollisionObject(o);
    }
    void addRigidBody(btRigidBody* b) override {
        objectsChanged = true;
        btDiscreteDynamicsWorld::addRigidBody(b);
    }
    void addRigidBody(btRigidBody* b, int group, int mask) override {
        objectsChanged = true;
        btDiscreteDynamicsWorld::addRigidBody(b, group, mask);
    }
    void removeRigidBody(btRigidBody* b) override {
        objectsChanged = true;
        btDiscreteDynamicsWorld::removeRigidBody(b);
    }
};

struct WorldParts {
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config};
    Broadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, &broadphase, &solver, &config};
    // The objects whose proxies carry each layer (a body once per layer of its parts), rebuilt
    // when objects come or go or layers change.
    std::array<std::vector<btCollisionObject*>, 32> byLayer;
    PairFilter filter;
    btEmptyShape empty;
};

struct RayFilter {
    LayerMask mask;
    bool triggers;
    bool accepts(const ColliderRec* r) const {
        return r && (triggers || !r->trigger) && mask.contains(r->collider->object().layer());
    }
    // From the proxy's stamp alone: exact for static pieces and triggers, a first cut for bodies.
    bool proxyAccepts(const btBroadphaseProxy* p) const {
        if ((std::uint32_t(p->m_collisionFilterGroup) & mask.bits) == 0) return false;
        return triggers || !(p->m_collisionFilterMask & kProxyTrigger);
    }
};

// Lets the broadphase skip the trees of layers a query's mask leaves out (and those of
// triggers, for a query that ignores them), for one query.
struct RayLayersScope {
    Broadphase& bp;
    RayLayersScope(Broadphase& b, LayerMask mask, bool triggers) : bp(b) {
        bp.rayLayers = mask.bits;
        bp.rayTriggers = triggers;
    }
    ~RayLayersScope() {
        bp.rayLayers = 0xffffffffu;
        bp.rayTriggers = true;
    }
    RayLayersScope(const RayLayersScope&) = delete;
    RayLayersScope& operator=(const RayLayersScope&) = delete;
};

inline int childOf(const btCollisionWorld::LocalRayResult& r) {
    return r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
}

inline glm::vec3 worldNormal(const btCollisionWorld::LocalRayResult& r, bool inWorld) {
    btVector3 n = inWorld ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.length2() > 0) n.normalize();
    return toGlm(n);
}

struct ClosestRay : btCollisionWorld::RayResultCallback {
    RayFilter filter;
    const void* skip = nullptr; // an object the ray passes through (a car's own chassis)
    ColliderRec* rec = nullptr;
    glm::vec3 normal{0.0f};
    bool needsCollision(btBroadphaseProxy* p) const override {
        return p->m_clientObject != skip && filter.proxyAccepts(p);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
        ColliderRec* c;
        if (r.m_collisionObject->getUserIndex() != kColliderRec) { // a body's part, a merged piece
            c = colliderOf(r.m_collisionObject, childOf(r));
            if (!filter.accepts(c)) return m_closestHitFraction;
        } else {
            c = static_cast<ColliderRec*>(r.m_collisionObject->getUserPointer());
        }
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        rec = c;
        normal = worldNormal(r, inWorld);
        return r.m_hitFraction;
    }
};

struct AllRay : btCollisionWorld::RayResultCallback {
    RayFilter filter;
    struct Hit {
        float fraction;
        ColliderRec* rec;
        glm::vec3 normal;
    };
    std::vector<Hit> hits;
    bool needsCollision(btBroadphaseProxy* p) const override { return filter.proxyAccepts(p); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
        ColliderRec* c = colliderOf(r.m_collisionObject, r.m_collisionObject->getUserIndex() != kColliderRec ? childOf(r) : -1);
        if (!filter.accepts(c)) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        hits.push_back({float(r.m_hitFraction), c, worldNormal(r, inWorld)});
        return m_closestHitFraction; // keep looking
    }
};

inline void fillHit(RaycastHit& hit, ColliderRec* rec, const glm::vec3& origin, const glm::vec3& unit, float distance,
             const glm::vec3& normal) {
    hit.point = origin + unit * distance;
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = rec->collider;
    hit.rigidbody = rec->body ? rec->body->body : nullptr;
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &rec->collider->transform();
}


} // namespace sl
