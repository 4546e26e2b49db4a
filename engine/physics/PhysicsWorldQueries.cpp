/*
 * Answers ray, line, swept-sphere and sphere-overlap queries against the physics world. Each
 * public query checks its input and calls flush before it searches, directly or through the
 * overload it forwards to. Rays and sweeps run through Bullet with a callback that filters by
 * layer and trigger and turns the hit fraction back into a distance. Overlaps share one routine,
 * which picks its candidates from the broadphase or from a per-layer index and hands each collider
 * found to a sink that can stop the search.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/scene/Log.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <bit>
#include <optional>

namespace sl {

// ---- queries ----

bool PhysicsWorld::validRay(const glm::vec3& origin, const glm::vec3& dir, float& maxDistance, glm::vec3& unit) const {
    // An infinite length passes, since it is cut to kMaxRayLength below; only NaN is refused.
    if (!finite3(origin) || !finite3(dir) || std::isnan(maxDistance)) {
        Log::write("physics: ray with a non-finite origin, direction or length; no hit");
        return false;
    }
    const float len = glm::length(dir);
    // Written as negations so that a NaN would fail as well. A direction of no length or a
    // distance of zero or less is a plain miss and isn't logged.
    if (!(len > 1e-12f) || !(maxDistance > 0)) return false;
    unit = dir / len;
    // The caller's distance is changed in place, because hit fractions are relative to the length
    // really cast.
    maxDistance = std::min(maxDistance, kMaxRayLength);
    return true;
}


// Finds the nearest hit; on a miss the caller's hit is left untouched.
bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, RaycastHit& hit,
                           LayerMask mask, QueryTriggers triggers) {
    glm::vec3 unit;
    if (!validRay(origin, dir, maxDistance, unit)) return false;
    flush();
    ClosestRay cb;
    cb.filter = {mask, triggers == QueryTriggers::Collide};
    const btVector3 from = toBt(origin), to = toBt(origin + unit * maxDistance);
    // Narrows the broadphase to the wanted layers until the function returns, so it has to stand
    // before the ray test.
    const RayLayersScope layers(mParts->broadphase, mask, triggers == QueryTriggers::Collide);
    mParts->world.rayTest(from, to, cb);
    if (!cb.rec) return false;
    // With a cast length of 50, a fraction of 0.2 becomes a distance of 10.
    fillHit(hit, cb.rec, origin, unit, float(cb.m_closestHitFraction) * maxDistance, cb.normal);
    return true;
}

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, LayerMask mask,
                           QueryTriggers triggers) {
    RaycastHit hit;
    return raycast(origin, dir, maxDistance, hit, mask, triggers);
}

// Replaces the contents of out with one hit per collider, nearest first, and returns how many
// there are.
int PhysicsWorld::raycastAll(const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                             std::vector<RaycastHit>& out, LayerMask mask, QueryTriggers triggers) {
    out.clear();
    glm::vec3 unit;
    if (!validRay(origin, dir, maxDistance, unit)) return 0;
    flush();
    AllRay cb;
    cb.filter = {mask, triggers == QueryTriggers::Collide};
    const RayLayersScope layers(mParts->broadphase, mask, triggers == QueryTriggers::Collide);
    mParts->world.rayTest(toBt(origin), toBt(origin + unit * maxDistance), cb);
    // The sort has to come first: the loop below keeps the first hit it meets for each collider,
    // which is then the nearest.
    std::sort(cb.hits.begin(), cb.hits.end(), [](auto& x, auto& y) { return x.fraction < y.fraction; });
    for (auto& h : cb.hits) {
        if (std::any_of(out.begin(), out.end(), [&](const RaycastHit& o) { return o.collider == h.rec->collider; }))
            continue; // nearest hit per collider (meshes report every triangle)
        RaycastHit hit;
        fillHit(hit, h.rec, origin, unit, h.fraction * maxDistance, h.normal);
        out.push_back(hit);
    }
    return int(out.size());
}

bool PhysicsWorld::linecast(const glm::vec3& start, const glm::vec3& end, RaycastHit& hit, LayerMask mask,
                            QueryTriggers triggers) {
    if (!finite3(start) || !finite3(end)) {
        Log::write("physics: line cast with a non-finite end; no hit");
        return false;
    }
    // The unnormalised difference is passed on with its own length as the limit, so fraction 1
    // falls on the end point, unless the line is longer than kMaxRayLength and gets cut.
    const glm::vec3 d = end - start;
    const float len = glm::length(d);
    if (!(len > 0)) return false;
    return raycast(start, d, len, hit, mask, triggers);
}

bool PhysicsWorld::linecast(const glm::vec3& start, const glm::vec3& end, LayerMask mask, QueryTriggers triggers) {
    RaycastHit hit;
    return linecast(start, end, hit, mask, triggers);
}

namespace {

// Keeps the nearest accepted hit of a swept shape, and can leave out one object together with
// everything below it in the scene.
struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
    RayFilter filter;
    const SceneObject* ignore = nullptr;
    ColliderRec* rec = nullptr;
    glm::vec3 normal{0.0f}, point{0.0f};
    bool needsCollision(btBroadphaseProxy* p) const override { return filter.proxyAccepts(p); }
    bool ignored(const ColliderRec* c) const {
        if (!ignore) return false;
        // Climbs from the collider towards the root, so naming a character's top object also skips
        // colliders on its children.
        for (const Transform* t = &c->collider->transform(); t; t = t->parent())
            if (&t->object() == ignore) return true;
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorld) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRec* c = r.m_hitCollisionObject->getUserIndex() != kColliderRec
                             ? colliderOf(r.m_hitCollisionObject, child)
                             : static_cast<ColliderRec*>(r.m_hitCollisionObject->getUserPointer());
        // The filter goes first because it turns away a null collider, which ignored would
        // dereference. Returning the present closest fraction lets the sweep go on past a rejected
        // hit.
        if (!filter.accepts(c) || ignored(c)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        rec = c;
        // Some shapes report the normal in the object's own space, which the object's rotation
        // brings into the world.
        btVector3 n = inWorld ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() > 0) n.normalize();
        normal = toGlm(n);
        point = toGlm(r.m_hitPointLocal);
        return r.m_hitFraction;
    }
};

// Whether a convex primitive (box, sphere, capsule) at `pose` overlaps the sphere; other shapes
// are tested through Bullet (returns -1 to ask for that).
int sphereOverlapsPrimitive(const btCollisionShape* s, const btTransform& pose, const btVector3& centre, float radius) {
    // Working in the shape's own space makes its box or axis line up with the coordinate axes; the
    // distance to the sphere's centre stays the same.
    const btVector3 p = pose.invXform(centre);
    switch (s->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
        const btVector3 h = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
        // The point of the box nearest to the centre. For half extents of 1 and a centre at (3, 0,
        // 0) it is (1, 0, 0), so a radius of 2 just touches, which counts as overlap. A centre
        // inside the box is its own nearest point, at distance 0.
        const btVector3 q(std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()), std::clamp(p.z(), -h.z(), h.z()));
        return (p - q).length2() <= radius * radius;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
        const float r = static_cast<const btSphereShape*>(s)->getRadius() + radius;
        return p.length2() <= r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto* c = static_cast<const btCapsuleShape*>(s);
        const int up = c->getUpAxis();
        const float hh = c->getHalfHeight();
        btVector3 q(0, 0, 0);
        // Nearest point on the capsule's inner segment, which leaves out the round caps. With a
        // half height of 1 and both radii 0.5, a centre 1.8 up the axis is 0.8 from the segment
        // end, less than the summed radii of 1, so they overlap.
        q[up] = std::clamp(p[up], -hh, hh);
        const float r = c->getRadius() + radius;
        return (p - q).length2() <= r * r;
    }
    default: return -1;
    }
}

struct AnyContact : btCollisionWorld::ContactResultCallback {
    bool hit = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*,
                             int, int) override {
        // Bullet can also report points that are close but still apart; those have a positive
        // distance and don't count.
        if (cp.getDistance() <= 0) hit = true;
        return 0;
    }
};

} // namespace

bool PhysicsWorld::sphereCast(const glm::vec3& origin, float radius, const glm::vec3& dir, float maxDistance,
                              RaycastHit& hit, LayerMask mask, QueryTriggers triggers, const SceneObject* ignore) {
    glm::vec3 unit;
    if (!std::isfinite(radius) || !validRay(origin, dir, maxDistance, unit)) return false;
    flush();
    // A zero or negative radius becomes a tiny sphere instead of being refused.
    btSphereShape sphere(std::max(radius, 1e-4f));
    ClosestSweep cb;
    cb.filter = {mask, triggers == QueryTriggers::Collide};
    cb.ignore = ignore;
    const btTransform from(btQuaternion::getIdentity(), toBt(origin));
    const btTransform to(btQuaternion::getIdentity(), toBt(origin + unit * maxDistance));
    const RayLayersScope layers(mParts->broadphase, mask, triggers == QueryTriggers::Collide);
    mParts->world.convexSweepTest(&sphere, from, to, cb);
    if (!cb.rec) return false;
    fillHit(hit, cb.rec, origin, unit, float(cb.m_closestHitFraction) * maxDistance, cb.normal);
    // fillHit puts the point on the path of the sphere's centre, so it is replaced by the contact
    // point. The distance stays how far the centre travelled.
    hit.point = cb.point;
    return true;
}

// Passes each collider that the sphere overlaps to sink, which returns false to end the search.
// The callers check the centre and radius and call flush beforehand.
template <class Sink>
void PhysicsWorld::overlapInto(const glm::vec3& centre, float radius, LayerMask mask, QueryTriggers triggers, Sink&& sink) {
    const btVector3 c = toBt(centre), r(radius, radius, radius);
    // Meshes and terrain are tested through Bullet with a probe sphere, made only when needed.
    std::optional<btSphereShape> probeShape;
    // Kept outside the lambda so that one probe serves every mesh this query meets.
    std::optional<btCollisionObject> probe;
    auto overlaps = [&](const btCollisionShape* shape, const btTransform& pose, btCollisionObject* obj) {
        const int quick = sphereOverlapsPrimitive(shape, pose, c, radius);
        if (quick >= 0) return quick == 1;
        if (!obj) return false;
        if (!probe) {
            probeShape.emplace(std::max(radius, 1e-4f));
            probe.emplace();
            probe->setCollisionShape(&*probeShape);
            probe->setWorldTransform(btTransform(btQuaternion::getIdentity(), c));
        }
        AnyContact any;
        // Tests the two objects directly by their shapes and transforms, so it also works for a
        // merged piece whose own object is out of the world.
        mParts->world.contactPairTest(&*probe, obj, any);
        return any.hit;
    };
    // Takes one candidate proxy at a time, from either the broadphase or the layer index. Once the
    // sink has had enough, open turns false and further calls do nothing.
    struct Visitor : btBroadphaseAabbCallback {
        RayFilter filter;
        decltype(overlaps)* test;
        std::remove_reference_t<Sink>* sink;
        bool open = true;
        btVector3 centre;
        float radius2;
        bool process(const btBroadphaseProxy* p) override {
            if (!open || !filter.proxyAccepts(p)) return true;
            // The sphere must reach the proxy's box before the shape is looked at.
            btVector3 q = centre;
            // Clamps the centre into the proxy's box: for a box from 2 to 4 on x and a centre at
            // 0, the larger of 0 and 2 is 2, and the smaller of 2 and 4 is still 2, so the gap is
            // 2.
            q.setMax(p->m_aabbMin);
            q.setMin(p->m_aabbMax);
            if ((q - centre).length2() > radius2) return true;
            auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
            if (o->getUserIndex() == kColliderRec) {
                auto* rec = static_cast<ColliderRec*>(o->getUserPointer());
                // No second filter is needed here, as the proxy's stamp is exact for a static
                // piece or a trigger.
                if ((*test)(o->getCollisionShape(), o->getWorldTransform(), o)) open = (*sink)(rec->collider);
            } else if (o->getUserIndex() == kBodyRec) {
                auto* body = static_cast<BodyRec*>(o->getUserPointer());
                // The proxy's group joins the layers of all the body's parts, so each part is
                // filtered again by its own layer. A part's pose is its local one carried along by
                // the body's.
                for (ColliderRec* rec : body->solids)
                    if (open && filter.accepts(rec) && (*test)(rec->shape.shape.get(), o->getWorldTransform() * rec->local, nullptr))
                        open = (*sink)(rec->collider);
            } else if (o->getUserIndex() == kMergedRec) {
                // Merged static pieces: those whose own bounds the sphere's box reaches, each
                // tested with its own shape.
                auto* m = static_cast<MergedGeometry*>(o->getUserPointer());
                // Visits the bounds tree of a merged mesh. A piece that has left is already out of
                // this tree, so it isn't found twice while the old mesh still waits for its
                // rebuild.
                struct Leaves : btDbvt::ICollide {
                    Visitor* v;
                    void Process(const btDbvtNode* n) override {
                        auto* rec = static_cast<ColliderRec*>(n->data);
                        if (v->open && v->filter.accepts(rec) &&
                            (*v->test)(rec->shape.shape.get(), rec->object->getWorldTransform(), rec->object.get()))
                            v->open = (*v->sink)(rec->collider);
                    }
                } leaves;
                leaves.v = this;
                const btVector3 r(std::sqrt(radius2), std::sqrt(radius2), std::sqrt(radius2));
                // The search box encloses the sphere, so pieces near its corners can come up
                // without being touched; the shape test sorts them out.
                m->bounds.collideTV(m->bounds.m_root, btDbvtVolume::FromMM(centre - r, centre + r), leaves);
            }
            return true;
        }
    } visitor;
    visitor.filter = {mask, triggers == QueryTriggers::Collide};
    visitor.centre = c;
    visitor.radius2 = radius * radius;
    visitor.test = &overlaps;
    visitor.sink = &sink;
    // A query for layers that hold few objects (a sensor looking for the player among a crowd of
    // hit boxes) looks at those objects alone; otherwise the broadphase finds the candidates.
    auto& byLayer = mParts->byLayer;
    // The index is rebuilt by the first overlap query after a change, so a run of additions and
    // removals costs one rebuild.
    if (mParts->world.objectsChanged) {
        mParts->world.objectsChanged = false;
        for (auto& l : byLayer) l.clear();
        btCollisionObjectArray& objects = mParts->world.getCollisionObjectArray();
        // Clearing the lowest set bit each round visits every layer in the group: a body with
        // group binary 1010 goes into lists 1 and 3. Objects without a proxy are left out.
        for (int i = 0; i < objects.size(); ++i)
            if (const btBroadphaseProxy* p = objects[i]->getBroadphaseHandle())
                for (std::uint32_t bits = std::uint32_t(p->m_collisionFilterGroup); bits; bits &= bits - 1)
                    byLayer[std::size_t(std::countr_zero(bits))].push_back(objects[i]);
    }
    std::size_t onLayers = 0;
    // A body on several of the wanted layers is counted once for each, so this can exceed the
    // number of different objects.
    for (std::uint32_t bits = mask.bits; bits; bits &= bits - 1) onLayers += byLayer[std::size_t(std::countr_zero(bits))].size();
    // The lists are used while they hold at most an eighth of the world's objects: out of 1000,
    // 125 entries are walked directly and 126 go to the broadphase.
    if (onLayers * 8 > std::size_t(mParts->world.getNumCollisionObjects())) {
        mParts->broadphase.aabbTest(c - r, c + r, visitor);
        return;
    }
    for (std::uint32_t bits = mask.bits; bits && visitor.open; bits &= bits - 1) {
        const int layer = std::countr_zero(bits);
        // The wanted layers below this one. With mask binary 1010 at layer 3 this is binary 0010,
        // so a body on layers 1 and 3 is skipped here, having been visited under layer 1. Without
        // it the sink would get that body's colliders twice.
        const std::uint32_t lower = mask.bits & ((1u << layer) - 1u);
        for (btCollisionObject* o : byLayer[std::size_t(layer)]) {
            const btBroadphaseProxy* p = o->getBroadphaseHandle();
            if (std::uint32_t(p->m_collisionFilterGroup) & lower) continue; // seen under a lower layer
            visitor.process(p);
            if (!visitor.open) break;
        }
    }
}

// Fills the buffer and returns the number written. The search ends when the buffer is full, and
// the results are in no order of distance, so a small buffer need not hold the nearest colliders.
int PhysicsWorld::overlapSphere(const glm::vec3& centre, float radius, std::span<Collider*> buffer, LayerMask mask,
                                QueryTriggers triggers) {
    // A negative radius has to be refused here, because its square would pass for that of a real
    // sphere.
    if (!finite3(centre) || !std::isfinite(radius) || radius < 0) {
        Log::write("physics: overlapSphere with a non-finite centre or a bad radius; nothing found");
        return 0;
    }
    // The sink below writes before it checks for room, so an empty buffer must not reach it.
    if (buffer.empty()) return 0;
    flush();
    std::size_t n = 0;
    overlapInto(centre, radius, mask, triggers, [&](Collider* c) {
        buffer[n++] = c;
        return n < buffer.size();
    });
    return int(n);
}

// Appends to out without clearing it, unlike raycastAll, and returns only the number added by this
// call.
int PhysicsWorld::overlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& out, LayerMask mask,
                                QueryTriggers triggers) {
    if (!finite3(centre) || !std::isfinite(radius) || radius < 0) {
        Log::write("physics: overlapSphere with a non-finite centre or a bad radius; nothing found");
        return 0;
    }
    flush();
    const std::size_t before = out.size();
    overlapInto(centre, radius, mask, triggers, [&](Collider* c) {
        out.push_back(c);
        return true;
    });
    return int(out.size() - before);
}

} // namespace sl
