/*
 * Runs a Bullet simulation for a scene. Components register and get a record each; the records own
 * the Bullet objects, which point back at them through their user pointer. Registration marks the
 * world dirty, and flush() builds what is missing in the order colliders, bodies, joints,
 * vehicles, since each stage needs the ones before it. physicsStep() copies changed settings and
 * moved transforms into Bullet, drives the vehicles, steps, writes poses back, then compares
 * touching pairs with the last step's to send enter and exit hooks. Queries call flush() first and
 * filter on bits stamped on the broadphase proxies.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Collider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelVehicle.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <optional>

namespace sl {

namespace {

// Each broadphase proxy carries its layer bits in its filter group (for a body: the layers of
// its solid parts) and these flags in its filter mask, so that queries filter without leaving
// the proxy. Pairs are filtered by the PairFilter below instead of by these fields.
constexpr int kProxyTrigger = 1;
constexpr int kProxyBody = 2;

// Who a Bullet collision object belongs to.
struct Owner {
    ColliderRec* collider = nullptr; // static geometry or a body's trigger
    BodyRec* body = nullptr;         // the body (for a trigger: the body it follows)
};

// The user index says which record type the user pointer holds, so it has to be checked before the
// cast. An object with another index gives an empty Owner. A static collider comes back with a
// null body, which is how the pair filters recognise static geometry.
Owner ownerOf(const btCollisionObject* o) {
    Owner w;
    if (o->getUserIndex() == kColliderRec) {
        w.collider = static_cast<ColliderRec*>(o->getUserPointer());
        w.body = w.collider->body;
    } else if (o->getUserIndex() == kBodyRec) {
        w.body = static_cast<BodyRec*>(o->getUserPointer());
    }
    return w;
}

// The collider behind a hit or contact on an object; childIndex is the compound child.
ColliderRec* colliderOf(const btCollisionObject* o, int childIndex) {
    const Owner w = ownerOf(o);
    if (w.collider) return w.collider;
    // rebuildBody() adds compound children in the order of `solids`, so a child index is also an
    // index into that list. The range check sends an index of -1 on to the next line.
    if (w.body && childIndex >= 0 && std::size_t(childIndex) < w.body->solids.size()) return w.body->solids[childIndex];
    // With a single solid collider the answer is known even when Bullet gave no usable child
    // index.
    if (w.body && w.body->solids.size() == 1) return w.body->solids[0];
    return nullptr;
}

// A static piece or trigger uses the layer of its collider's object; a body uses the layer of the
// body's own object, whatever layers its solid colliders are on. Queries go by the layers of the
// solids instead.
int layerOf(const Owner& w) {
    if (w.collider) return w.collider->collider->object().layer();
    if (w.body) return w.body->body->object().layer();
    return 0;
}

// Slot index in the high half, generation in the low half: index 3 with generation 2 gives
// 0x0000000300000002. Two components that use the same slot with different generations therefore
// get different keys.
std::uint64_t keyOf(const Component* c) {
    const auto id = c->handleId();
    return (std::uint64_t(id.index) << 32) | id.generation;
}

// Bullet transforms hold rotation and translation only. Scale is dropped here and goes into the
// shape instead, when assignCollider() passes it to buildShape().
btTransform poseOf(const Transform& t) {
    return btTransform(toBt(t.rotation()), toBt(t.position()));
}

bool finitePose(const Transform& t) {
    const glm::quat q = t.rotation();
    return finite3(t.position()) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
           std::isfinite(q.w);
}

// The collider's shape pose in world space: the object's pose with the shape's centre applied.
btTransform colliderPose(const Collider& c) {
    const Transform& t = c.transform();
    // The centre is scaled first and rotated afterwards. A centre of (0,1,0) at scale 2 becomes
    // (0,2,0), and a 90 degree turn about z makes that an offset of (-2,0,0) from the object.
    const glm::vec3 p = t.position() + t.rotation() * (c.shapeCenter() * t.lossyScale());
    return btTransform(toBt(t.rotation()), toBt(p));
}

// Number of ancestors: 0 for a root, 1 for its child. postStep() sorts by it to write parents
// first.
int depthOf(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

// Decides, for a pair whose boxes already overlap, whether the exact contact test runs. Rules that
// can change while the boxes stay overlapped, such as the layer matrix and the kinematic flag, are
// asked here and not in PairFilter.
class Dispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    // Set by the PhysicsWorld constructor; needsCollision() uses it without a check, so it must be
    // set before the first step.
    const PhysicsWorld* world = nullptr;

    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        // Static pieces are kept in the sleeping state, so this also skips a sleeping body against
        // the ground it rests on. Triggers that follow a body stay active and are still tested.
        if (!a->isActive() && !b->isActive()) return false;
        const Owner oa = ownerOf(a), ob = ownerOf(b);
        if (!oa.body && !ob.body) return false;
        if (oa.body && oa.body == ob.body) return false;
        // Honours Bullet's own exclusions, among them the two bodies linked by a joint, which
        // buildJoint() asks Bullet to keep from colliding.
        if (!a->checkCollideWith(b) || !b->checkCollideWith(a)) return false;
        if (!world->layersCollide(layerOf(oa), layerOf(ob))) return false;
        const bool trig = (oa.collider && oa.collider->trigger) || (ob.collider && ob.collider->trigger);
        // True only for the solid part of a simulated body; an object with a collider owner is a
        // trigger or a static piece. Kinematic against kinematic or static thus gives no contact
        // unless one side is a trigger.
        const bool dynA = oa.body && !oa.collider && !oa.body->kinematic;
        const bool dynB = ob.body && !ob.collider && !ob.body->kinematic;
        return trig || dynA || dynB;
    }
};

// Keeps pairs of static pieces (and of one body's own parts) out of the pair cache.
struct PairFilter : btOverlapFilterCallback {
    // Bullet asks this when two boxes start to overlap and then keeps the pair, so it uses only
    // ownership, which is fixed while a proxy is in the world. One null body and one real body
    // differ and pass; a body and its own trigger have the same body and are refused.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Owner a = ownerOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        const Owner b = ownerOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a.body && !b.body) return false;
        return a.body != b.body;
    }
};

} // namespace

// Member order matters: the world is constructed from the addresses of the dispatcher, broadphase,
// solver and config, so these come before it, and they are destroyed after it.
struct WorldParts {
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    // One shape shared by the bodies that have no solid collider, because a rigid body in the
    // world needs some shape.
    btEmptyShape empty;
};

namespace {
// Row a, bit b says whether layers a and b collide; all ones means every pair does. A
// function-local static is initialised on first use, so callers do not depend on the
// initialisation order of globals.
std::array<std::uint32_t, 32>& defaultMatrix() {
    static std::array<std::uint32_t, 32> m = [] {
        std::array<std::uint32_t, 32> a;
        a.fill(0xffffffffu);
        return a;
    }();
    return m;
}
} // namespace

// Changes the defaults that a PhysicsWorld copies when it is constructed. Worlds that already
// exist keep their own matrix; ignoreLayerCollision() changes that one.
void PhysicsWorld::setDefaultLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Log::write("physics: setDefaultLayerCollision with a layer out of 0..31; ignored");
        return;
    }
    auto& m = defaultMatrix();
    if (collide) {
        // Both halves are written so the matrix stays symmetric and a lookup may take the layers
        // in either order: for 2 and 5, bit 5 of row 2 and bit 2 of row 5.
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
}

// A layer out of range gives false here, whereas layersCollide() answers true for it.
bool PhysicsWorld::defaultLayersCollide(int a, int b) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (defaultMatrix()[a] >> b) & 1u;
}

void PhysicsWorld::resetDefaultLayerCollision() { defaultMatrix().fill(0xffffffffu); }

PhysicsWorld::PhysicsWorld(Scene& scene) : mScene(scene), mParts(std::make_unique<WorldParts>()) {
    mMatrix = defaultMatrix();
    mParts->dispatcher.world = this;
    mParts->world.setGravity(toBt(mGravity));
    // Bullet then refreshes the boxes of active objects only. Code that moves a static piece has
    // to call updateSingleAabb() itself, as preStep() does.
    mParts->world.setForceUpdateAllAabbs(false);
    mParts->world.getPairCache()->setOverlapFilterCallback(&mParts->filter);
}

// Components can outlive the world, so each one that is still there has its record pointer
// cleared. Everything leaves the Bullet world before any of its memory is freed, and vehicles and
// joints go before the bodies they point at.
PhysicsWorld::~PhysicsWorld() {
    btDiscreteDynamicsWorld& w = mParts->world;
    for (auto& v : mVehicles) {
        if (v->bt) w.removeAction(v->bt.get());
        if (v->vehicle) v->vehicle->setPhysicsRecord(nullptr);
    }
    mVehicles.clear();
    for (auto& j : mJoints) {
        if (j->constraint) w.removeConstraint(j->constraint.get());
        if (j->joint) j->joint->setPhysicsRecord(nullptr);
    }
    for (auto& c : mColliders) {
        if (c->object) w.removeCollisionObject(c->object.get());
        if (c->collider) c->collider->setPhysicsRecord(nullptr);
    }
    for (auto& b : mBodies) {
        if (b->inWorld) w.removeRigidBody(b->rb.get());
        if (b->body) b->body->setPhysicsRecord(nullptr);
    }
    // Constraints refer to rigid bodies, and the bodies' compounds refer to shapes held by the
    // collider records, so the lists are freed in this order.
    mJoints.clear();
    mBodies.clear();
    mColliders.clear();
}

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() { return mParts->world; }

void PhysicsWorld::setGravity(const glm::vec3& g) {
    if (!finite3(g)) {
        Log::write("physics: setGravity got a non-finite vector; ignored");
        return;
    }
    mGravity = g;
    // Bullet passes the new value on to the active bodies in the world, except those flagged
    // BT_DISABLE_WORLD_GRAVITY, which syncBodySettings() sets for bodies without gravity.
    mParts->world.setGravity(toBt(g));
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Log::write("physics: ignoreLayerCollision with a layer out of 0..31; ignored");
        return;
    }
    // Changes this world's matrix only. The Dispatcher reads it for each pair it is asked about,
    // so no proxy needs a new stamp.
    if (ignore) {
        mMatrix[a] &= ~(1u << b);
        mMatrix[b] &= ~(1u << a);
    } else {
        mMatrix[a] |= 1u << b;
        mMatrix[b] |= 1u << a;
    }
}

bool PhysicsWorld::getIgnoreLayerCollision(int a, int b) const { return !layersCollide(a, b); }

bool PhysicsWorld::layersCollide(int a, int b) const {
    // A layer out of range counts as colliding, so getIgnoreLayerCollision() reports it as not
    // ignored.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return (mMatrix[a] >> b) & 1u;
}

LayerMask PhysicsWorld::defaultRaycastLayers() { return ~LayerMask::of(Layers::kIgnoreRaycast); }

// ---- registration ----

void PhysicsWorld::addCollider(Collider& c) {
    // Registering twice does nothing. The shape is not built here but in flush(), so a collider
    // and the body above it can be registered in either order.
    if (c.physicsRecord()) return;
    auto r = std::make_unique<ColliderRec>();
    r->collider = &c;
    c.setPhysicsRecord(r.get());
    // The list owns the record and the component holds a plain pointer to it. Records are
    // allocated one by one, so that pointer stays valid when the vector grows.
    mColliders.push_back(std::move(r));
    mDirty = true;
}

void PhysicsWorld::removeCollider(Collider& c) {
    ColliderRec* r = c.physicsRecord();
    if (!r) return;
    // Has to run while the record still exists: it takes the shape out of the world and out of the
    // body's compound. The erase below then frees the record.
    detachCollider(*r);
    c.setPhysicsRecord(nullptr);
    std::erase_if(mColliders, [r](const std::unique_ptr<ColliderRec>& p) { return p.get() == r; });
}

void PhysicsWorld::addBody(RigidBody& b) {
    if (b.physicsRecord()) return;
    auto r = std::make_unique<BodyRec>();
    r->body = &b;
    r->kinematic = b.isKinematic;
    // Bullet treats a mass of 0 as immovable, hence the lower bound for a simulated body. This is
    // only a start value; rebuildBody() sets the real mass and inertia before the body enters the
    // world.
    btRigidBody::btRigidBodyConstructionInfo info(b.isKinematic ? 0.0f : std::max(b.mass, 1e-4f), nullptr,
                                                  &mParts->empty);
    r->rb = std::make_unique<btRigidBody>(info);
    r->rb->setUserIndex(kBodyRec);
    r->rb->setUserPointer(r.get());
    r->rb->setWorldTransform(poseOf(b.transform()));
    // For a kinematic body Bullet derives velocity from the difference between this pose and the
    // current one. Left at identity, the first step would see a jump from the origin.
    r->rb->setInterpolationWorldTransform(r->rb->getWorldTransform());
    if (!b.isKinematic) {
        r->rb->setLinearVelocity(toBt(b.mPendingVelocity));
        r->rb->setAngularVelocity(toBt(b.mPendingAngular));
    }
    b.setPhysicsRecord(r.get());
    BodyRec* rec = r.get();
    mBodies.push_back(std::move(r));
    // Colliders below that belonged to static geometry or to a body further up now join this one.
    std::vector<Collider*> below;
    b.object().getComponentsInChildren<Collider>(below);
    // Detaching clears `assigned`, so the next flush() runs assignCollider() again, and its search
    // up the hierarchy can then find this body.
    for (Collider* c : below)
        if (ColliderRec* cr = c->physicsRecord()) detachCollider(*cr);
    rec->shapeDirty = true;
    mDirty = true;
}

void PhysicsWorld::removeBody(RigidBody& b) {
    BodyRec* r = b.physicsRecord();
    if (!r) return;
    // Constraints and vehicles hold plain pointers to the rigid body, so they go first. Their
    // records stay registered, and flush() tries to build them again later.
    dropJointsOf(*r);
    for (auto& v : mVehicles)
        if (v->body == r) dropVehicle(*v);
    if (r->inWorld) mParts->world.removeRigidBody(r->rb.get());
    r->inWorld = false;
    // A copy joins both lists, so the loop below does not depend on lists that belong to the body
    // being taken apart.
    const std::vector<ColliderRec*> parts = [&] {
        std::vector<ColliderRec*> v = r->solids;
        v.insert(v.end(), r->triggers.begin(), r->triggers.end());
        return v;
    }();
    r->solids.clear();
    for (ColliderRec* c : parts) {
        c->body = nullptr; // the body is gone: no compound to update
        detachCollider(*c);
    }
    // Kept on the component so that addBody() can give the linear velocity back if the body is
    // registered again.
    b.mPendingVelocity = toGlm(r->rb->getLinearVelocity());
    b.setPhysicsRecord(nullptr);
    std::erase_if(mBodies, [r](const std::unique_ptr<BodyRec>& p) { return p.get() == r; });
    mDirty = true;
}

// Only records the joint. The constraint is made by flush() once the bodies it needs are in the
// world.
void PhysicsWorld::addJoint(Joint& j) {
    if (j.physicsRecord()) return;
    auto r = std::make_unique<JointRec>();
    r->joint = &j;
    j.setPhysicsRecord(r.get());
    mJoints.push_back(std::move(r));
    mDirty = true;
}

void PhysicsWorld::removeJoint(Joint& j) {
    JointRec* r = j.physicsRecord();
    if (!r) return;
    dropJoint(*r);
    j.setPhysicsRecord(nullptr);
    std::erase_if(mJoints, [r](const std::unique_ptr<JointRec>& p) { return p.get() == r; });
}

// ---- structure ----

void PhysicsWorld::detachCollider(ColliderRec& r) {
    // Returns the record to its unassigned state, ready for another assignCollider() or for
    // deletion. Callers use it on removal, when the owning body changes and when the shape
    // settings change.
    if (r.object) {
        // Must come before the removal below, because it reads the object's shape and pose to find
        // the sleeping bodies around it.
        if (!r.body) wakeBodiesNear(*r.object);
        mParts->world.removeCollisionObject(r.object.get());
        r.object.reset();
    }
    if (BodyRec* b = r.body) {
        std::erase(b->triggers, &r);
        // Only solid colliders are children of the compound. A trigger has its own collision
        // object, removed above, so losing it needs no rebuild.
        if (std::find(b->solids.begin(), b->solids.end(), &r) != b->solids.end()) {
            std::erase(b->solids, &r);
            // The compound still points at this shape: rebuild it before the shape goes.
            rebuildBody(*b);
        }
    }
    r.body = nullptr;
    r.childIndex = -1;
    // The shape is released only now, after the collision object and the compound have let go of
    // it.
    r.shape = ShapeData{};
    r.assigned = false;
    r.failed = false;
    mDirty = true;
}

// Needs an object that is already in the world, because the proxy does not exist before that.
// Without one it returns, and assignCollider() stamps right after adding.
void PhysicsWorld::stampColliderProxy(ColliderRec& r) {
    if (!r.object || !r.object->getBroadphaseHandle()) return;
    btBroadphaseProxy* p = r.object->getBroadphaseHandle();
    // One bit per layer: layer 3 gives 8. Layer 31 lands in the sign bit of the int, which is why
    // RayFilter casts back to unsigned before testing.
    p->m_collisionFilterGroup = int(1u << r.collider->object().layer());
    p->m_collisionFilterMask = r.trigger ? kProxyTrigger : 0;
}

void PhysicsWorld::stampBodyProxy(BodyRec& b) {
    if (!b.inWorld || !b.rb->getBroadphaseHandle()) return;
    // The union of the solids' layers: solids on layers 0 and 4 give 1 + 16 = 17. A body without
    // solids gets 0, which no query mask matches.
    std::uint32_t bits = 0;
    for (ColliderRec* c : b.solids) bits |= 1u << c->collider->object().layer();
    btBroadphaseProxy* p = b.rb->getBroadphaseHandle();
    p->m_collisionFilterGroup = int(bits);
    p->m_collisionFilterMask = kProxyBody;
}

// The change counter does not say which object changed layer, so every proxy is stamped again.
void PhysicsWorld::refreshLayers() {
    mSeenLayerChanges = SceneObject::layerChanges();
    for (auto& c : mColliders) stampColliderProxy(*c);
    for (auto& b : mBodies) stampBodyProxy(*b);
}

void PhysicsWorld::wakeBodiesNear(btCollisionObject& o) {
    // Bodies resting on static geometry that goes away must not hang in the air asleep.
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* p) override {
            auto* obj = static_cast<btCollisionObject*>(p->m_clientObject);
            if (obj->getUserIndex() == kBodyRec && obj->getActivationState() == ISLAND_SLEEPING) obj->activate(true);
            return true;
        }
    } waker;
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    // The margin catches bodies that rest just off the surface and whose boxes would otherwise
    // miss this one.
    const btVector3 pad(0.05f, 0.05f, 0.05f);
    mParts->broadphase.aabbTest(lo - pad, hi + pad, waker);
}

// Finds the nearest registered body at or above the collider, builds the shape, and ends in one of
// three ways: a solid waits as a future compound child, a trigger gets an object that follows its
// body, and a collider without a body becomes a static object.
void PhysicsWorld::assignCollider(ColliderRec& r) {
    Collider& c = *r.collider;
    // Set before the ways to fail, so a collider that cannot be built is not retried, and logged,
    // at every flush. preStep() tries it again once its trigger flag, parameters or scale differ
    // from the values stored here.
    r.assigned = true;
    r.trigger = c.isTrigger;
    r.params = c.shapeParams();
    r.scale = c.transform().lossyScale();
    BodyRec* owner = nullptr;
    // Starts at the collider's own object and stops at the first registered body. With bodies on
    // both a parent and its child, a collider under the child belongs to the child. A RigidBody
    // that has no record is passed over.
    for (const Transform* t = &c.transform(); t && !owner; t = t->parent())
        if (RigidBody* rb = t->object().getComponent<RigidBody>())
            if (rb->physicsRecord()) owner = rb->physicsRecord();
    if (owner && !c.supportsBodies()) {
        Log::write(std::string("physics: ") + c.typeName() + " on " + c.object().path() +
                   " cannot move with a rigid body; left out");
        r.failed = true;
        return;
    }
    if (!c.buildShape(r.shape, r.scale) || !r.shape.shape) {
        r.failed = true;
        return;
    }
    // A non-finite pose would give the broadphase a box it cannot sort or compare.
    if (!finitePose(c.transform())) {
        Log::write("physics: collider on " + c.object().path() + " has a non-finite pose; left out");
        r.shape = ShapeData{};
        r.failed = true;
        return;
    }
    const btTransform pose = colliderPose(c);
    if (owner) {
        r.body = owner;
        // Pose relative to the body: with an unrotated body at x = 10 and the collider at x = 12,
        // the offset is x = 2. The compound child, or the following trigger, is placed with it.
        r.local = owner->rb->getWorldTransform().inverse() * pose;
        if (!r.trigger) {
            owner->solids.push_back(&r);
            // A solid gets no collision object of its own. The flag makes rebuildBody() take it
            // into the compound, and flush() reaches the bodies after the colliders.
            owner->shapeDirty = true;
            return;
        }
        owner->triggers.push_back(&r);
    }
    r.object = std::make_unique<btCollisionObject>();
    r.object->setCollisionShape(r.shape.shape.get());
    r.object->setUserIndex(kColliderRec);
    r.object->setUserPointer(&r);
    r.object->setWorldTransform(pose);
    int flags = owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Contacts are still found and can be reported to the hooks, but the solver does not push
    // anything apart because of them.
    if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    r.object->setCollisionFlags(flags);
    // A static piece is marked asleep so that the Dispatcher can skip it against sleeping bodies.
    // A trigger on a body must stay active, or it would go unnoticed by static pieces and sleeping
    // bodies.
    r.object->forceActivationState(owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    // The filter values here are placeholders. The proxy exists only after this call, and the
    // stamp that follows writes the bits that queries read.
    mParts->world.addCollisionObject(r.object.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    stampColliderProxy(r);
}

// Makes a new compound from `solids` and puts the body back into the world. The btRigidBody itself
// is kept, so joints and vehicles that point at it stay valid. The body leaves the world first
// because its proxy and cached contacts belong to the old shape.
void PhysicsWorld::rebuildBody(BodyRec& b) {
    btRigidBody& rb = *b.rb;
    if (b.inWorld) mParts->world.removeRigidBody(&rb);
    b.inWorld = false;
    b.compound.reset(); // the old compound only referenced child shapes
    btCollisionShape* shape = &mParts->empty;
    if (!b.solids.empty()) {
        b.compound = std::make_unique<btCompoundShape>(true, int(b.solids.size()));
        for (std::size_t i = 0; i < b.solids.size(); ++i) {
            // colliderOf() turns a child index back into a collider, so the index must equal the
            // position in `solids`.
            b.solids[i]->childIndex = int(i);
            b.compound->addChildShape(b.solids[i]->local, b.solids[i]->shape.shape.get());
        }
        shape = b.compound.get();
    }
    rb.setCollisionShape(shape);
    b.shapeDirty = false;
    // syncBodySettings() makes sure the component's mass is positive, so -1 differs from it and
    // mass and inertia are worked out from the new compound.
    b.mass = -1; // re-apply every setting
    syncBodySettings(b);
    // Added after the settings, because Bullet sorts a body into static or moving, and decides
    // whether to give it world gravity, at the moment it is added.
    mParts->world.addRigidBody(&rb, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    b.inWorld = true;
    stampBodyProxy(b);
    // Continuous collision for small fast bodies, so they do not pass through thin walls.
    if (b.compound) {
        btVector3 lo, hi;
        b.compound->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 ext = (hi - lo) * 0.5f;
        // Half the thinnest side of the bounds, at least 0.01. Half extents of 0.5, 0.1 and 1 give
        // r = 0.1: sweeping starts when one step moves the body more than 0.05, and uses a sphere
        // of radius 0.08.
        const float r = std::max(0.01f, std::min(ext.x(), std::min(ext.y(), ext.z())));
        rb.setCcdMotionThreshold(r * 0.5f);
        rb.setCcdSweptSphereRadius(r * 0.8f);
    }
    // Done last, since syncBodySettings() activates a simulated body and would undo the sleep. For
    // a kinematic body the request stays pending.
    if (b.body->mPendingSleep && !b.kinematic) {
        rb.setActivationState(ISLAND_SLEEPING);
        b.body->mPendingSleep = false;
    }
}

// Applies changed settings at once instead of at the next step. A body that is not in the world
// yet is first built through flush().
void PhysicsWorld::syncBody(RigidBody& body) {
    BodyRec* r = body.physicsRecord();
    if (!r) return;
    if (!r->inWorld) flush();
    if (r->inWorld) syncBodySettings(*r);
}

// Compares the component's public fields with the copies in the record and calls Bullet only for
// what differs. Unusable values are corrected on the component itself, so its fields show what is
// really in use.
void PhysicsWorld::syncBodySettings(BodyRec& b) {
    RigidBody& c = *b.body;
    btRigidBody& rb = *b.rb;
    // Falls back to the last mass applied, or to 1 during a rebuild, when the record holds -1.
    // After a mass of 2, setting -5 goes back to 2. A NaN left in place would also count as
    // changed on every call, as NaN equals nothing.
    if (!std::isfinite(c.mass) || c.mass <= 0) {
        Log::write("physics: RigidBody on " + c.object().path() + " has mass " + std::to_string(c.mass) +
                   "; using " + std::to_string(b.mass > 0 ? b.mass : 1.0f));
        c.mass = b.mass > 0 ? b.mass : 1.0f;
    }
    if (!std::isfinite(c.drag) || c.drag < 0) c.drag = 0;
    if (!std::isfinite(c.angularDrag) || c.angularDrag < 0) c.angularDrag = 0.05f;
    const bool massChanged = c.mass != b.mass || c.isKinematic != b.kinematic;
    if (massChanged) {
        const bool wasInWorld = b.inWorld;
        const bool wasKinematic = b.kinematic && b.mass > 0;
        // Bullet files a body as static or moving when it is added, so switching to or from
        // kinematic takes a removal and a new add. A plain mass change leaves the body in the
        // world.
        if (wasInWorld && c.isKinematic != b.kinematic) mParts->world.removeRigidBody(&rb);
        b.kinematic = c.isKinematic;
        b.mass = c.mass;
        if (b.kinematic) {
            rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // Zero mass makes the body immovable for the solver: it pushes others and is not
            // pushed back.
            rb.setMassProps(0, btVector3(0, 0, 0));
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
            rb.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            // Start value for a body without a compound: the inertia of a solid sphere of radius
            // 1, 2/5 of the mass, so 2 for a mass of 5. A compound replaces it with its own.
            btVector3 inertia(0.4f * b.mass, 0.4f * b.mass, 0.4f * b.mass);
            if (b.compound) b.compound->calculateLocalInertia(b.mass, inertia);
            // Bullet reads an inertia of 0 as no rotation at all about that axis, so a degenerate
            // shape is given a small value.
            for (int i = 0; i < 3; ++i) inertia[i] = std::max(inertia[i], 1e-4f * b.mass);
            rb.setMassProps(b.mass, inertia);
            // In this state a simulated body could not fall asleep. setActivationState() does not
            // leave DISABLE_DEACTIVATION, hence the forced call.
            if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
            if (wasKinematic) {
                // A kinematic body's velocity came from its moves; it starts simulating at rest.
                rb.setLinearVelocity(btVector3(0, 0, 0));
                rb.setAngularVelocity(btVector3(0, 0, 0));
            }
            rb.activate(true);
        }
        rb.updateInertiaTensor();
        // The handle is null only if the body was taken out above. During rebuildBody() the body
        // is already outside, and rebuildBody() adds it back itself.
        if (wasInWorld && rb.getBroadphaseHandle() == nullptr) {
            mParts->world.addRigidBody(&rb, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
            stampBodyProxy(b);
        }
        b.useGravity = !c.useGravity; // force the gravity update below
    }
    if (c.useGravity != b.useGravity || massChanged) {
        b.useGravity = c.useGravity;
        if (c.useGravity) {
            rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(toBt(mGravity));
        } else {
            // Without the flag, a later setGravity() on the world, or adding the body again, would
            // give it world gravity back.
            rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(btVector3(0, 0, 0));
        }
        // A sleeping body would not notice that its gravity had changed.
        if (!b.kinematic) rb.activate(true);
    }
    if (c.drag != b.drag || c.angularDrag != b.angularDrag) {
        b.drag = c.drag;
        b.angularDrag = c.angularDrag;
        // Velocity loses drag*v per second: per step v *= 1 / (1 + drag*dt); Bullet damps by
        // (1 - d)^dt, so d = 1 - (1 + drag*dt)^(-1/dt).
        const float dt = Time::fixedDeltaTime();
        // With drag 1 and dt 0.02: 1.02^-50 is about 0.37, so d is about 0.63. Over one step
        // Bullet then scales the velocity by 0.37^0.02, about 0.98, which is 1 / 1.02 as intended.
        // Drag 0 gives d = 0.
        auto convert = [dt](float k) { return std::clamp(1.0f - std::pow(1.0f + k * dt, -1.0f / dt), 0.0f, 1.0f); };
        rb.setDamping(convert(b.drag), convert(b.angularDrag));
    }
    if (c.freezeRotation != b.freezeRotation || c.constraints != b.constraints) {
        b.freezeRotation = c.freezeRotation;
        b.constraints = c.constraints;
        using namespace RigidbodyConstraints;
        const int k = c.constraints;
        // A factor of 0 blocks motion along that world axis and 1 leaves it free.
        rb.setLinearFactor(btVector3(k & FreezePositionX ? 0 : 1, k & FreezePositionY ? 0 : 1, k & FreezePositionZ ? 0 : 1));
        // freezeRotation locks all three axes, whatever the rotation bits in `constraints` say.
        if (c.freezeRotation) rb.setAngularFactor(btVector3(0, 0, 0));
        else
            rb.setAngularFactor(
                btVector3(k & FreezeRotationX ? 0 : 1, k & FreezeRotationY ? 0 : 1, k & FreezeRotationZ ? 0 : 1));
    }
}

void PhysicsWorld::buildJoint(JointRec& j) {
    Joint& joint = *j.joint;
    RigidBody* own = joint.object().getComponent<RigidBody>();
    // Returning without a constraint is not final: the record stays in the list, and each later
    // flush() that finds the world dirty tries again.
    if (!own || !own->physicsRecord() || !own->physicsRecord()->inWorld) return;
    RigidBody* other = joint.connectedBody.get();
    // Index 0 means that no connected body was set, and the joint then ties its body to the world.
    // A handle that is set but has no body in the world yet makes the joint wait, so it is not
    // fixed to the world by mistake.
    if (joint.connectedBody.id().index != 0 && (!other || !other->physicsRecord() || !other->physicsRecord()->inWorld))
        return; // wait for the connected body
    if (other == own) {
        Log::write("physics: joint on " + joint.object().path() + " is connected to its own body; ignored");
        return;
    }
    if (!finite3(joint.anchor) || !finite3(joint.axis) || glm::length(joint.axis) < 1e-6f) {
        Log::write("physics: joint on " + joint.object().path() + " has an invalid anchor or axis; ignored");
        return;
    }
    j.a = own->physicsRecord();
    j.b = other ? other->physicsRecord() : nullptr;
    const Transform& t = joint.transform();
    const btTransform aWorld = j.a->rb->getWorldTransform();
    const glm::vec3 worldAnchor = t.transformPoint(joint.anchor);
    const glm::vec3 worldAxis = glm::normalize(t.rotation() * joint.axis);
    // Frame whose x is the axis (twist axis of a cone-twist) and z too for hinges below.
    auto frameFor = [&](const glm::vec3& from) {
        // The shortest turn that takes the constraint's own axis onto the joint axis.
        return glm::rotation(from, worldAxis);
    };
    const bool hinge = dynamic_cast<HingeJoint*>(&joint) != nullptr;
    const glm::quat rot = frameFor(hinge ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0));
    // Both bodies' frames come from this one world frame, so the joint starts with no error and
    // the pose at build time is its zero angle. With unrotated body A at x = 2 and the anchor at x
    // = 3, frameA has its origin at x = 1.
    const btTransform world(toBt(rot), toBt(worldAnchor));
    const btTransform frameA = aWorld.inverse() * world;
    btTypedConstraint* c = nullptr;
    if (auto* h = dynamic_cast<HingeJoint*>(&joint)) {
        btHingeConstraint* hc = j.b ? new btHingeConstraint(*j.a->rb, *j.b->rb, frameA,
                                                            j.b->rb->getWorldTransform().inverse() * world)
                                    : new btHingeConstraint(*j.a->rb, frameA);
        // The limits are in degrees and may be given in either order: min 30 and max -10 allow -10
        // to 30.
        if (h->useLimits) hc->setLimit(glm::radians(std::min(h->min, h->max)), glm::radians(std::max(h->min, h->max)));
        c = hc;
    } else if (auto* k = dynamic_cast<ConeTwistJoint*>(&joint)) {
        btConeTwistConstraint* cc = j.b ? new btConeTwistConstraint(*j.a->rb, *j.b->rb, frameA,
                                                                    j.b->rb->getWorldTransform().inverse() * world)
                                        : new btConeTwistConstraint(*j.a->rb, frameA);
        cc->setLimit(glm::radians(std::abs(k->swingSpan1)), glm::radians(std::abs(k->swingSpan2)),
                     glm::radians(std::abs(k->twistSpan)));
        c = cc;
    } else {
        return;
    }
    // The record owns the constraint and the world only points at it, which is why dropJoint()
    // removes it from the world before the reset.
    j.constraint.reset(c);
    // The `true` stops the two linked bodies from colliding with each other.
    mParts->world.addConstraint(c, true);
    joint.setBuilt(true);
}

// Removes the constraint but keeps the record. The dirty flag lets flush() build the joint again
// when its bodies are ready.
void PhysicsWorld::dropJoint(JointRec& j) {
    if (j.constraint) mParts->world.removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.a = j.b = nullptr;
    if (j.joint) j.joint->setBuilt(false);
    mDirty = true;
}

void PhysicsWorld::dropJointsOf(BodyRec& b) {
    for (auto& j : mJoints)
        if (j->constraint && (j->a == &b || j->b == &b)) dropJoint(*j);
}

void PhysicsWorld::flush() {
    // Layer changes do not set the dirty flag themselves; the counter reveals them here.
    if (SceneObject::layerChanges() != mSeenLayerChanges) mDirty = true;
    if (!mDirty) return;
    // Cleared before the stages, so that anything marking the world dirty while they run is picked
    // up by the next flush().
    mDirty = false;
    for (auto& c : mColliders)
        if (!c->assigned) assignCollider(*c);
    // After the colliders, because assignCollider() fills the `solids` lists that the compounds
    // are made from. Joints and vehicles follow because they need bodies that are in the world.
    for (auto& b : mBodies)
        if (b->shapeDirty || !b->inWorld) rebuildBody(*b);
    for (auto& j : mJoints)
        if (!j->constraint) buildJoint(*j);
    for (auto& v : mVehicles)
        if (!v->bt) buildVehicle(*v);
    // Comes last, when the proxies of newly built objects exist as well.
    if (SceneObject::layerChanges() != mSeenLayerChanges) refreshLayers();
}

// ---- the step ----

void PhysicsWorld::preStep() {
    // Changed shapes, triggers or scale: rebuild those colliders.
    for (auto& c : mColliders) {
        ColliderRec& r = *c;
        if (!r.assigned) continue;
        const Collider& col = *r.collider;
        // Compares the live settings with the values assignCollider() stored. A failed collider is
        // also `assigned`, so a changed setting gives it another try.
        if (col.isTrigger != r.trigger || col.shapeParams() != r.params || col.transform().lossyScale() != r.scale) {
            detachCollider(r);
            assignCollider(r);
        }
    }
    flush();
    for (auto& b : mBodies) {
        BodyRec& r = *b;
        if (r.shapeDirty) rebuildBody(r);
        syncBodySettings(r);
    }
    // Transforms moved by game code go into the bodies.
    for (auto& b : mBodies) {
        BodyRec& r = *b;
        Transform& t = r.body->transform();
        // A requested move can carry just a position or just a rotation; the other half is taken
        // from the current transform.
        if (r.hasMove || r.hasRotate) {
            t.setPositionAndRotation(r.hasMove ? r.movePos : t.position(), r.hasRotate ? r.moveRot : t.rotation());
            r.hasMove = r.hasRotate = false;
        }
        if (t.hasChanged) {
            // Cleared before the pose is checked, so a bad pose is logged once and not at every
            // step.
            t.hasChanged = false;
            if (!finitePose(t)) {
                Log::write("physics: " + r.body->object().path() + " was moved to a non-finite pose; body left where it was");
                continue;
            }
            btRigidBody& rb = *r.rb;
            rb.setWorldTransform(poseOf(t));
            // A simulated body is teleported: both poses are set, so the jump does not count as
            // speed. A kinematic body keeps the old pose, and Bullet takes the difference as its
            // velocity: a move of 0.1 in a step of 0.02 s gives 5 units per second.
            if (!r.kinematic) {
                rb.setInterpolationWorldTransform(rb.getWorldTransform());
                rb.activate(true);
            }
            if (r.inWorld) mParts->world.updateSingleAabb(&rb);
        }
        // Kept for collectPairs(): after the step the solver has already changed the velocity, and
        // the speed at impact would be lost.
        r.preStepVelocity = r.rb->getLinearVelocity();
    }
    // Colliders: child poses inside bodies, static pieces that moved, triggers that follow bodies.
    for (auto& c : mColliders) {
        ColliderRec& r = *c;
        if (!r.assigned || r.failed) continue;
        Transform& t = r.collider->transform();
        if (r.body) {
            if (t.hasChanged && &t != &r.body->body->transform() && finitePose(t)) {
                const btTransform local = r.body->rb->getWorldTransform().inverse() * colliderPose(*r.collider);
                // When the offset from the body comes out the same, the compound is left alone.
                if (!(local == r.local)) {
                    r.local = local;
                    if (!r.object && r.body->compound && r.childIndex >= 0)
                        r.body->compound->updateChildTransform(r.childIndex, local, true);
                }
            }
            if (&t != &r.body->body->transform()) t.hasChanged = false;
            if (r.object) {
                // Puts the trigger at its body's pose before the step; postStep() does so again
                // after the body has moved.
                r.object->setWorldTransform(r.body->rb->getWorldTransform() * r.local);
                mParts->world.updateSingleAabb(r.object.get());
            }
        } else if (r.object && t.hasChanged) {
            t.hasChanged = false;
            if (!finitePose(t)) {
                Log::write("physics: " + r.collider->object().path() + " was moved to a non-finite pose; collider left where it was");
                continue;
            }
            r.object->setWorldTransform(colliderPose(*r.collider));
            // Static pieces are kept asleep, and the constructor turned off box updates for
            // inactive objects, so without this call the broadphase would still find the piece at
            // its old place.
            mParts->world.updateSingleAabb(r.object.get());
        }
    }
}

void PhysicsWorld::postStep() {
    // Simulated bodies write back, parents before children so that each child's local pose is
    // taken against its parent's new pose.
    std::vector<std::pair<int, BodyRec*>> moved;
    // Kinematic and sleeping bodies are left out: the solver did not move them, so their
    // transforms already hold.
    for (auto& b : mBodies)
        if (b->inWorld && !b->kinematic && b->rb->isActive()) moved.emplace_back(depthOf(b->body->transform()), b.get());
    std::stable_sort(moved.begin(), moved.end(), [](auto& x, auto& y) { return x.first < y.first; });
    for (auto& [d, r] : moved) {
        (void)d;
        btRigidBody& rb = *r->rb;
        const btTransform& w = rb.getWorldTransform();
        const glm::vec3 p = toGlm(w.getOrigin());
        const glm::quat q = toGlm(w.getRotation());
        // The transform still holds the pose from before this step, because nothing has been
        // written to it yet, so it serves as the pose to return to.
        if (!finite3(p) || !std::isfinite(q.w) || !finite3(toGlm(rb.getLinearVelocity()))) {
            Log::write("physics: " + r->body->object().path() + " diverged; reset to its last pose at rest");
            rb.setWorldTransform(poseOf(r->body->transform()));
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
            continue;
        }
        Transform& t = r->body->transform();
        t.setPositionAndRotation(p, glm::normalize(q));
        // This write comes from the simulation, not from game code. With the flag left set, the
        // next preStep() would copy the pose back and wake the body each time, so it could not
        // fall asleep.
        t.hasChanged = false;
    }
    // Includes triggers on kinematic bodies, so that queries made between steps find each one
    // where its body now is.
    for (auto& b : mBodies)
        for (ColliderRec* c : b->triggers)
            if (c->object) {
                c->object->setWorldTransform(b->rb->getWorldTransform() * c->local);
                mParts->world.updateSingleAabb(c->object.get());
            }
}

// Turns Bullet's contact manifolds into one Pair per two touching colliders, sorted by key and
// without duplicates, as the comparison in physicsStep() requires.
void PhysicsWorld::collectPairs(std::vector<Pair>& out) {
    btDispatcher& d = *mParts->world.getDispatcher();
    auto velocityOf = [](const Owner& o) {
        if (!o.body) return btVector3(0, 0, 0);
        // Bullet works out a kinematic body's velocity during the step, so it is read afterwards.
        // A simulated body uses the value saved before the solver changed it.
        return o.body->kinematic ? o.body->rb->getLinearVelocity() : o.body->preStepVelocity;
    };
    for (int i = 0, n = d.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        // A manifold can exist while the boxes overlap but the shapes do not touch.
        if (count == 0) continue;
        const Owner oa = ownerOf(m->getBody0()), ob = ownerOf(m->getBody1());
        const bool trigger = (oa.collider && oa.collider->trigger) || (ob.collider && ob.collider->trigger);
        const std::size_t first = out.size(); // a collider pair lives in one manifold
        for (int k = 0; k < count; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // For solid colliders a point with a small gap still counts as touching, because
            // Bullet keeps points until they pass its breaking distance.
            if (trigger && pt.getDistance() > 0) continue; // triggers report real overlap only
            ColliderRec* ca = colliderOf(m->getBody0(), pt.m_index0);
            ColliderRec* cb = colliderOf(m->getBody1(), pt.m_index1);
            if (!ca || !cb) continue;
            // The lower key goes first, so a pair has the same key in each step whichever way
            // round Bullet lists it. Keys 7 and 3 become {3, 7} with `swap` true, and `a` is then
            // the collider with key 3.
            bool swap = keyOf(ca->collider) > keyOf(cb->collider);
            const PairKey key = swap ? PairKey{keyOf(cb->collider), keyOf(ca->collider), trigger}
                                     : PairKey{keyOf(ca->collider), keyOf(cb->collider), trigger};
            auto it = std::find_if(out.begin() + long(first), out.end(), [&](const Pair& p) { return p.key == key; });
            if (it == out.end()) {
                Pair p;
                p.key = key;
                p.a = swap ? cb->collider : ca->collider;
                p.b = swap ? ca->collider : cb->collider;
                p.trigger = trigger;
                const btVector3 rel = velocityOf(ob) - velocityOf(oa); // b's minus a's in manifold order
                // The stored value is b's velocity minus a's. With body0 at rest and body1 moving
                // at -5 along x, `rel` is -5; if swapped, body0 is b and the value becomes +5.
                p.relVelocity = toGlm(swap ? -rel : rel);
                out.push_back(p);
                it = out.end() - 1;
            }
            // The arrays have four places; further contact points of the same pair are dropped.
            if (it->count < 4) {
                // Manifold normal points from body1 towards body0; stored from pair b towards pair a.
                const btVector3 n = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
                it->points[it->count] = toGlm((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5f);
                it->normals[it->count] = toGlm(n);
                it->separations[it->count] = pt.getDistance();
                ++it->count;
            }
        }
    }
    // physicsStep() uses set_difference, which needs both lists sorted by key.
    std::sort(out.begin(), out.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    out.erase(std::unique(out.begin(), out.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }), out.end());
}

void PhysicsWorld::physicsStep(float dt) {
    if (!std::isfinite(dt) || dt <= 0) {
        Log::write("physics: step of " + std::to_string(dt) + " s refused");
        return;
    }
    // Hooks run from deliver() at the end of a step. A nested step would send its own events
    // before the outer ones had all gone out.
    if (mDelivering) {
        Log::write("physics: step requested from inside a contact hook; refused");
        return;
    }
    // A longer step is shortened, not split: asking for 0.5 s simulates 0.1 s.
    if (dt > 0.1f) dt = 0.1f;
    preStep();
    driveVehicles(dt);
    // With 0 substeps Bullet makes a single step of exactly dt instead of dividing time into its
    // own fixed steps.
    mParts->world.stepSimulation(dt, 0);
    ++mStepCount;
    postStep();

    std::vector<Pair> now;
    now.reserve(mPairs.size() + 8);
    collectPairs(now);
    std::vector<Pair> begun, ended;
    // Pairs found now but not before have begun; pairs found before but not now have ended. Going
    // from {A, B} to {B, C} gives begun {C} and ended {A}, and B causes no event.
    std::set_difference(now.begin(), now.end(), mPairs.begin(), mPairs.end(), std::back_inserter(begun),
                        [](const Pair& x, const Pair& y) { return x.key < y.key; });
    std::set_difference(mPairs.begin(), mPairs.end(), now.begin(), now.end(), std::back_inserter(ended),
                        [](const Pair& x, const Pair& y) { return x.key < y.key; });
    // Stored before the hooks run; deliver() works from the separate `begun` and `ended` lists.
    mPairs.swap(now);
    if (!begun.empty() || !ended.empty()) deliver(begun, ended);
}

namespace {

// Lists the behaviours on the collider's object and, when it is a different object, on its body's
// object, so none is listed twice. They are kept as handles because a hook may destroy one that is
// still waiting its turn.
void hookTargets(const Collider& c, std::vector<Handle<Behaviour>>& out) {
    out.clear();
    auto add = [&](const SceneObject& o) {
        for (auto& comp : o.components())
            if (auto* b = dynamic_cast<Behaviour*>(comp.get())) out.emplace_back(b);
    };
    add(c.object());
    if (RigidBody* rb = c.attachedRigidbody(); rb && &rb->object() != &c.object()) add(rb->object());
}

// Describes one contact from the side of `self`. `other` is null when that collider no longer
// exists, as can happen on exit, and its fields then keep their defaults. normalSign is -1 for
// side b, because the stored normals point towards a.
Collision describeFrom(const Collider* other, const Collider& self, const glm::vec3& rel, int count,
                       const std::array<glm::vec3, 4>& points, const std::array<glm::vec3, 4>& normals,
                       const std::array<float, 4>& seps, float normalSign) {
    Collision c;
    c.thisCollider = const_cast<Collider*>(&self);
    if (other) {
        c.collider = const_cast<Collider*>(other);
        RigidBody* rb = other->attachedRigidbody();
        c.rigidbody = rb;
        c.gameObject = rb ? &rb->object() : &other->object();
    }
    c.relativeVelocity = rel;
    c.contactCount = count;
    for (int i = 0; i < count; ++i) c.contacts[i] = ContactPoint{points[i], normals[i] * normalSign, seps[i]};
    return c;
}

} // namespace

void PhysicsWorld::deliver(const std::vector<Pair>& begun, const std::vector<Pair>& ended) {
    mDelivering = true;
    std::vector<Handle<Behaviour>> targets;
    // Sends one pair's event to both sides, a first. The colliders are looked up from their
    // handles again after each side, since a hook may destroy them.
    auto send = [&](const Pair& p, bool begin) {
        Collider* a = p.a.get();
        Collider* b = p.b.get();
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? a : b;
            Collider* other = side == 0 ? b : a;
            // A disabled collider gets no enter hook but still gets its exit, so a behaviour that
            // saw the start also hears of the end.
            if (!self || (begin && !self->isActiveAndEnabled())) continue;
            if (p.trigger && !other) continue; // a trigger hook needs the other collider
            hookTargets(*self, targets);
            if (p.trigger) {
                for (auto& h : targets) {
                    Behaviour* beh = h.get();
                    Collider* o = side == 0 ? p.b.get() : p.a.get();
                    if (!beh || !beh->activeForHooks() || !o) continue;
                    begin ? beh->onTriggerEnter(*o) : beh->onTriggerExit(*o);
                }
            } else {
                // Relative velocity: the other's minus ours; normals from the other towards us.
                const Collision c = describeFrom(other, *self, side == 0 ? p.relVelocity : -p.relVelocity, p.count,
                                                 p.points, p.normals, p.separations, side == 0 ? 1.0f : -1.0f);
                for (auto& h : targets) {
                    Behaviour* beh = h.get();
                    if (!beh || !beh->activeForHooks()) continue;
                    begin ? beh->onCollisionEnter(c) : beh->onCollisionExit(c);
                }
            }
            a = p.a.get(); // a hook may have destroyed either side
            b = p.b.get();
        }
    };
    // Exits go out before enters, so a behaviour hears what it has left before what it now
    // touches.
    for (const Pair& p : ended) send(p, false);
    for (const Pair& p : begun) send(p, true);
    mDelivering = false;
}

// ---- queries ----

bool PhysicsWorld::validRay(const glm::vec3& origin, const glm::vec3& dir, float& maxDistance, glm::vec3& unit) const {
    // An infinite length is accepted and cut to kMaxRayLength below; only NaN is refused.
    if (!finite3(origin) || !finite3(dir) || std::isnan(maxDistance)) {
        Log::write("physics: ray with a non-finite origin, direction or length; no hit");
        return false;
    }
    const float len = glm::length(dir);
    // A zero direction or a length of 0 or less is simply no hit, without a log entry. Writing the
    // tests as negated comparisons makes NaN fail them too.
    if (!(len > 1e-12f) || !(maxDistance > 0)) return false;
    unit = dir / len;
    // maxDistance is a reference, so the caller sees the shortened value. It needs that one,
    // because a hit's distance is the fraction times this length.
    maxDistance = std::min(maxDistance, kMaxRayLength);
    return true;
}

namespace {

struct RayFilter {
    LayerMask mask;
    bool triggers;
    // A body's stamp joins the layers of all its solids, so the solid that was hit is checked
    // again. With solids on layers 0 and 4 and a mask of layer 4, the proxy passes but a hit on
    // the layer 0 solid is refused.
    bool accepts(const ColliderRec* r) const {
        return r && (triggers || !r->trigger) && mask.contains(r->collider->object().layer());
    }
    // From the proxy's stamp alone: exact for static pieces and triggers, a first cut for bodies.
    bool proxyAccepts(const btBroadphaseProxy* p) const {
        if ((std::uint32_t(p->m_collisionFilterGroup) & mask.bits) == 0) return false;
        return triggers || !(p->m_collisionFilterMask & kProxyTrigger);
    }
};

// For a compound, Bullet reports the child's index in the triangle field. Without shape info, -1
// makes colliderOf() fall back on a body's only solid.
int childOf(const btCollisionWorld::LocalRayResult& r) {
    return r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
}

glm::vec3 worldNormal(const btCollisionWorld::LocalRayResult& r, bool inWorld) {
    // Bullet says through inWorld whether the normal is already in world space; if not, the
    // object's rotation is applied.
    btVector3 n = inWorld ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // A zero normal is left as it is, since normalizing it would divide by zero.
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
        if (r.m_collisionObject->getUserIndex() == kBodyRec) {
            c = colliderOf(r.m_collisionObject, childOf(r));
            // Returning the unchanged fraction makes a refused solid count as no hit, so the ray
            // goes on to whatever lies behind it.
            if (!filter.accepts(c)) return m_closestHitFraction;
        } else {
            // Needs no second check: the proxy stamp of a static piece or trigger is exact, and
            // needsCollision() has already tested it.
            c = static_cast<ColliderRec*>(r.m_collisionObject->getUserPointer());
        }
        // Lowering the limit makes Bullet pass on only nearer hits from here, so the last one
        // stored is the closest.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        rec = c;
        normal = worldNormal(r, inWorld);
        return r.m_hitFraction;
    }
};

// Collects every accepted hit. m_closestHitFraction is left untouched, so a near hit does not hide
// those behind it. The hits come in no particular order; raycastAll() sorts them.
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
        ColliderRec* c = colliderOf(r.m_collisionObject, r.m_collisionObject->getUserIndex() == kBodyRec ? childOf(r) : -1);
        if (!filter.accepts(c)) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        hits.push_back({float(r.m_hitFraction), c, worldNormal(r, inWorld)});
        return m_closestHitFraction; // keep looking
    }
};

void fillHit(RaycastHit& hit, ColliderRec* rec, const glm::vec3& origin, const glm::vec3& unit, float distance,
             const glm::vec3& normal) {
    hit.point = origin + unit * distance;
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = rec->collider;
    hit.rigidbody = rec->body ? rec->body->body : nullptr;
    // A hit on a collider that belongs to a body reports the body's transform, even if the
    // collider sits on a child object.
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &rec->collider->transform();
}

} // namespace

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, RaycastHit& hit,
                           LayerMask mask, QueryTriggers triggers) {
    glm::vec3 unit;
    if (!validRay(origin, dir, maxDistance, unit)) return false;
    // Brings in colliders and bodies registered since the last step. It does not copy moved
    // transforms, which is preStep()'s work, so an object moved since then is still hit at its old
    // pose.
    flush();
    ClosestRay cb;
    cb.filter = {mask, triggers == QueryTriggers::Collide};
    const btVector3 from = toBt(origin), to = toBt(origin + unit * maxDistance);
    mParts->world.rayTest(from, to, cb);
    if (!cb.rec) return false;
    // The fraction is of the whole ray: 0.25 on a ray of length 40 is a distance of 10.
    fillHit(hit, cb.rec, origin, unit, float(cb.m_closestHitFraction) * maxDistance, cb.normal);
    return true;
}

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, LayerMask mask,
                           QueryTriggers triggers) {
    RaycastHit hit;
    return raycast(origin, dir, maxDistance, hit, mask, triggers);
}

int PhysicsWorld::raycastAll(const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                             std::vector<RaycastHit>& out, LayerMask mask, QueryTriggers triggers) {
    // Cleared before the ray is checked, so a refused ray leaves an empty list and not old
    // results.
    out.clear();
    glm::vec3 unit;
    if (!validRay(origin, dir, maxDistance, unit)) return 0;
    flush();
    AllRay cb;
    cb.filter = {mask, triggers == QueryTriggers::Collide};
    mParts->world.rayTest(toBt(origin), toBt(origin + unit * maxDistance), cb);
    // Sorted before repeats are dropped, so the first hit kept for a collider is its nearest: of
    // 0.2 and 0.5 on one mesh, 0.2 stays.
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
    const glm::vec3 d = end - start;
    const float len = glm::length(d);
    // Equal end points make no line and give no hit.
    if (!(len > 0)) return false;
    return raycast(start, d, len, hit, mask, triggers);
}

bool PhysicsWorld::linecast(const glm::vec3& start, const glm::vec3& end, LayerMask mask, QueryTriggers triggers) {
    RaycastHit hit;
    return linecast(start, end, hit, mask, triggers);
}

namespace {

// Whether a convex primitive (box, sphere, capsule) at `pose` overlaps the sphere; other shapes
// are tested through Bullet (returns -1 to ask for that).
int sphereOverlapsPrimitive(const btCollisionShape* s, const btTransform& pose, const btVector3& centre, float radius) {
    // In the shape's own space a box is aligned with the axes and a capsule lies along one of
    // them, so the nearest point comes from simple clamping.
    const btVector3 p = pose.invXform(centre);
    switch (s->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
        const btVector3 h = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
        // Nearest point of the box to the sphere's centre. With half extents of 1, a centre at
        // (3,0,0) and radius 1.5, q is (1,0,0); the squared distance 4 exceeds 2.25, so they do
        // not overlap. A centre inside the box gives distance 0.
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
        // Nearest point on the capsule's core line; the half height leaves out the round caps.
        // With hh 1, capsule radius 0.5, and a sphere of radius 0.6 centred 2 up the axis, q is at
        // 1 and the distance 1 is within 1.1, so they overlap.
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
        // Bullet also reports points that are close but still apart; only touching or overlapping
        // ones count.
        if (cp.getDistance() <= 0) hit = true;
        return 0;
    }
};

} // namespace

// Passes to `sink` each collider that overlaps the sphere, narrowing in three steps: the
// broadphase, the distance to the proxy's box, then the shape itself. The sink returns false when
// it wants no more.
template <class Sink>
void PhysicsWorld::overlapInto(const glm::vec3& centre, float radius, LayerMask mask, QueryTriggers triggers, Sink&& sink) {
    const btVector3 c = toBt(centre), r(radius, radius, radius);
    // Meshes and terrain are tested through Bullet with a probe sphere, made only when needed.
    std::optional<btSphereShape> probeShape;
    std::optional<btCollisionObject> probe;
    auto overlaps = [&](const btCollisionShape* shape, const btTransform& pose, btCollisionObject* obj) {
        const int quick = sphereOverlapsPrimitive(shape, pose, c, radius);
        if (quick >= 0) return quick == 1;
        if (!obj) return false;
        if (!probe) {
            // A radius of 0 is allowed, so the probe gets a small one instead.
            probeShape.emplace(std::max(radius, 1e-4f));
            probe.emplace();
            probe->setCollisionShape(&*probeShape);
            probe->setWorldTransform(btTransform(btQuaternion::getIdentity(), c));
        }
        AnyContact any;
        mParts->world.contactPairTest(&*probe, obj, any);
        return any.hit;
    };
    struct Visitor : btBroadphaseAabbCallback {
        RayFilter filter;
        decltype(overlaps)* test;
        std::remove_reference_t<Sink>* sink;
        // Set from the sink's answer. Once false, the remaining proxies are let through without a
        // test, so a full buffer is not written again.
        bool open = true;
        btVector3 centre;
        float radius2;
        bool process(const btBroadphaseProxy* p) override {
            if (!open || !filter.proxyAccepts(p)) return true;
            // The sphere must reach the proxy's box before the shape is looked at.
            btVector3 q = centre;
            // Clamps the centre into the box to get its nearest point. For a box from 2 to 4 along
            // x and a centre at 0, q.x becomes 2, so a radius below 2 cannot reach it.
            q.setMax(p->m_aabbMin);
            q.setMin(p->m_aabbMax);
            if ((q - centre).length2() > radius2) return true;
            auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
            if (o->getUserIndex() == kColliderRec) {
                auto* rec = static_cast<ColliderRec*>(o->getUserPointer());
                if ((*test)(o->getCollisionShape(), o->getWorldTransform(), o)) open = (*sink)(rec->collider);
            } else if (o->getUserIndex() == kBodyRec) {
                auto* body = static_cast<BodyRec*>(o->getUserPointer());
                // The body's proxy passes if any of its solids has a wanted layer, so each solid
                // is checked by itself. Several colliders of one body can be reported.
                for (ColliderRec* rec : body->solids)
                    if (open && filter.accepts(rec) && (*test)(rec->shape.shape.get(), o->getWorldTransform() * rec->local, nullptr))
                        open = (*sink)(rec->collider);
            }
            return true;
        }
    } visitor;
    visitor.filter = {mask, triggers == QueryTriggers::Collide};
    visitor.centre = c;
    visitor.radius2 = radius * radius;
    visitor.test = &overlaps;
    visitor.sink = &sink;
    mParts->broadphase.aabbTest(c - r, c + r, visitor);
}

int PhysicsWorld::overlapSphere(const glm::vec3& centre, float radius, std::span<Collider*> buffer, LayerMask mask,
                                QueryTriggers triggers) {
    if (!finite3(centre) || !std::isfinite(radius) || radius < 0) {
        Log::write("physics: overlapSphere with a non-finite centre or a bad radius; nothing found");
        return 0;
    }
    // The sink below writes before it checks for room, so it must not be called with an empty
    // buffer.
    if (buffer.empty()) return 0;
    flush();
    std::size_t n = 0;
    overlapInto(centre, radius, mask, triggers, [&](Collider* c) {
        buffer[n++] = c;
        // Stops the search when the buffer is full: with two places, the second collider makes n
        // equal 2 and this returns false.
        return n < buffer.size();
    });
    return int(n);
}

int PhysicsWorld::overlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& out, LayerMask mask,
                                QueryTriggers triggers) {
    if (!finite3(centre) || !std::isfinite(radius) || radius < 0) {
        Log::write("physics: overlapSphere with a non-finite centre or a bad radius; nothing found");
        return 0;
    }
    flush();
    // Results are added after what `out` already holds, and only the new ones are counted.
    // raycastAll(), in contrast, clears its list first.
    const std::size_t before = out.size();
    overlapInto(centre, radius, mask, triggers, [&](Collider* c) {
        out.push_back(c);
        return true;
    });
    return int(out.size() - before);
}

// ---- vehicles ----

namespace {

// Wheel rays for a car: the engine's closest-hit ray, skipping the car itself and triggers.
struct WheelRays : btVehicleRaycaster {
    btDiscreteDynamicsWorld* world = nullptr;
    const btCollisionObject* self = nullptr;
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;
};

} // namespace

void PhysicsWorld::addVehicle(WheelVehicle& v) {
    if (v.physicsRecord()) return;
    auto r = std::make_unique<VehicleRec>();
    r->vehicle = &v;
    v.setPhysicsRecord(r.get());
    mVehicles.push_back(std::move(r));
    mDirty = true;
}

void PhysicsWorld::removeVehicle(WheelVehicle& v) {
    VehicleRec* r = v.physicsRecord();
    if (!r) return;
    dropVehicle(*r);
    v.setPhysicsRecord(nullptr);
    std::erase_if(mVehicles, [r](const std::unique_ptr<VehicleRec>& p) { return p.get() == r; });
}

void PhysicsWorld::dropVehicle(VehicleRec& v) {
    // The world points at the vehicle and the vehicle at its raycaster, so they are let go in that
    // order. The record stays, and a later flush() can build the vehicle again.
    if (v.bt) mParts->world.removeAction(v.bt.get());
    v.bt.reset();
    v.raycaster.reset();
    v.body = nullptr;
    mDirty = true;
}

void PhysicsWorld::buildVehicle(VehicleRec& v) {
    WheelVehicle& car = *v.vehicle;
    RigidBody* body = car.object().getComponent<RigidBody>();
    // As with joints, a vehicle whose body is not in the world is left unbuilt and tried again by
    // a later flush().
    if (!body || !body->physicsRecord() || !body->physicsRecord()->inWorld) return;
    if (car.wheelPositions.empty()) return;
    for (const glm::vec3& p : car.wheelPositions)
        if (!finite3(p)) {
            Log::write("physics: WheelVehicle on " + car.object().path() + " has a non-finite wheel position; no wheels");
            return;
        }
    v.body = body->physicsRecord();
    auto rays = std::make_unique<WheelRays>();
    rays->world = &mParts->world;
    // The wheel rays can start inside the chassis, so the car's own body has to be passed through.
    rays->self = v.body->rb.get();
    btRaycastVehicle::btVehicleTuning tuning;
    v.bt = std::make_unique<btRaycastVehicle>(tuning, v.body->rb.get(), rays.get());
    v.raycaster = std::move(rays);
    // Axis numbers for right, up and forward: x, y and z.
    v.bt->setCoordinateSystem(0, 1, 2);
    const glm::vec3 scale = car.transform().lossyScale();
    // Positions are in the car's space and are scaled with it. Each suspension points straight
    // down, and a wheel with positive z counts as a front wheel, which decides steering,
    // front-wheel drive and the handbrake.
    for (const glm::vec3& p : car.wheelPositions)
        v.bt->addWheel(toBt(p * scale), btVector3(0, -1, 0), btVector3(-1, 0, 0), std::max(0.0f, car.suspensionRestLength),
                       std::max(0.01f, car.wheelRadius), tuning, p.z > 0);
    v.builtWheels = car.wheelPositions.size();
    v.body->rb->setActivationState(DISABLE_DEACTIVATION); // a parked car still feels its wheels
    mParts->world.addAction(v.bt.get());
}

// Runs after preStep() and before stepSimulation(), because Bullet updates the vehicles, with the
// values set here, inside the step.
void PhysicsWorld::driveVehicles(float dt) {
    for (auto& rec : mVehicles) {
        VehicleRec& v = *rec;
        if (!v.bt) continue;
        WheelVehicle& car = *v.vehicle;
        // Bullet's wheels are set up when the vehicle is built, so a different number of wheels
        // means building it anew. If that fails, for example because the list is now empty, the
        // car is skipped.
        if (car.wheelPositions.size() != v.builtWheels) {
            dropVehicle(v);
            buildVehicle(v);
            if (!v.bt) continue;
        }
        v.lastDt = dt;
        // Keeps inputs in range and turns NaN or infinity into 0, so a bad input cannot reach the
        // forces.
        auto clean = [](float x, float lo, float hi) { return std::isfinite(x) ? std::clamp(x, lo, hi) : 0.0f; };
        const float throttle = clean(car.throttle, -1, 1), steer = clean(car.steering, -1, 1), brake = clean(car.brake, 0, 1);
        const int n = v.bt->getNumWheels();
        int driven = 0;
        // Counts the driven wheels first, because the motor force is shared among them.
        for (int i = 0; i < n; ++i) driven += !car.frontWheelDrive || v.bt->getWheelInfo(i).m_bIsFrontWheel;
        for (int i = 0; i < n; ++i) {
            btWheelInfo& w = v.bt->getWheelInfo(i);
            w.m_suspensionStiffness = car.suspensionStiffness;
            w.m_wheelsDampingCompression = car.dampingCompression;
            w.m_wheelsDampingRelaxation = car.dampingRelaxation;
            w.m_frictionSlip = car.frictionSlip;
            w.m_rollInfluence = car.rollInfluence;
            w.m_maxSuspensionForce = 1e6f;
            const bool drives = !car.frontWheelDrive || w.m_bIsFrontWheel;
            // Throttle 0.5 with a maximum of 4000 and two driven wheels gives 1000 for each. The
            // check on `driven` avoids dividing by zero when a front-wheel-drive car has no front
            // wheels.
            v.bt->applyEngineForce(drives && driven > 0 ? throttle * car.maxMotorForce / float(driven) : 0.0f, i);
            // A positive turn about +y swings forward (+z) towards right (+x).
            v.bt->setSteeringValue(w.m_bIsFrontWheel ? steer * glm::radians(car.maxSteerAngle) : 0.0f, i);
            float b = brake * car.maxBrakeForce;
            // The handbrake puts full brake force on the rear wheels and replaces the pedal's
            // value there; front wheels keep the pedal's.
            if (car.handBrake && !w.m_bIsFrontWheel) b = car.maxBrakeForce;
            v.bt->setBrake(b, i);
        }
    }
}

// Bullet calls this for each wheel during the step, so unlike raycast() it does not flush, which
// could change the world in mid-step. Triggers and the ignore-raycast layer do not count as
// ground.
void* WheelRays::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    ClosestRay cb;
    cb.filter = {PhysicsWorld::defaultRaycastLayers(), false};
    cb.skip = self;
    world->rayTest(from, to, cb);
    if (!cb.rec) return nullptr;
    result.m_hitPointInWorld = from.lerp(to, cb.m_closestHitFraction);
    result.m_hitNormalInWorld = toBt(cb.normal);
    result.m_distFraction = cb.m_closestHitFraction;
    // Bullet takes a non-null result to mean that the wheel touches ground, and null that it hangs
    // in the air.
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
}

} // namespace sl
