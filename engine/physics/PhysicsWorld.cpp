/*
 * Keeps records of the scene's colliders, bodies, joints and watched transforms, and the layer
 * matrix that says which layers collide. Registering a component makes a record and sets mDirty;
 * flush() later does the structural work in the order colliders, bodies, joints, vehicles, since
 * each stage needs what the one before it put in place. The record's address ties the two sides
 * together: the component and Bullet's user pointer hold it, so removal clears such pointers
 * before the record is reset and kept for reuse.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/physics/Joint.h"
#include "engine/physics/WheelVehicle.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

#include <glm/gtx/quaternion.hpp>

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace sl {

namespace {
// Bullet aligns its blocks by hand: each one is allocated 23 bytes larger, and a level's bodies,
// shapes, proxies and tree nodes are thousands of small blocks (some 3 KiB of every soldier).
// posix_memalign aligns them with no padding where the C library's blocks are aligned already
// (glibc's to 16 bytes, all Bullet asks for). Bullet keeps one allocator for the process, so it
// is set once, before main and before Bullet allocates anything; blocks are freed with free().
void* bulletAllocate(std::size_t size, int alignment) {
    void* p = nullptr;
    // posix_memalign refuses an alignment smaller than a pointer, so a request for 4 becomes 8 on
    // a 64-bit system.
    const std::size_t align = std::max<std::size_t>(std::size_t(alignment), sizeof(void*));
    // A request for 0 bytes asks for 1, because posix_memalign may answer size 0 with null, which
    // here means failure.
    return posix_memalign(&p, align, size > 0 ? size : 1) == 0 ? p : nullptr;
}
void bulletFree(void* p) { std::free(p); }
// The comma operator makes the call part of initialising the constant; nothing reads the value.
[[maybe_unused]] const bool kBulletAllocator = (btAlignedAllocSetCustomAligned(bulletAllocate, bulletFree), true);

// Bit b of row a says whether layers a and b collide. A function-local static is built on first
// use, so other static initialisers may call this too.
std::array<std::uint32_t, 32>& defaultMatrix() {
    static std::array<std::uint32_t, 32> m = [] {
        std::array<std::uint32_t, 32> a;
        a.fill(0xffffffffu);
        return a;
    }();
    return m;
}
} // namespace

void PhysicsWorld::setDefaultLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Log::write("physics: setDefaultLayerCollision with a layer out of 0..31; ignored");
        return;
    }
    auto& m = defaultMatrix();
    if (collide) {
        // Both rows are written to keep the matrix symmetric: for layers 3 and 5, bit 5 of row 3
        // and bit 3 of row 5.
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
}

bool PhysicsWorld::defaultLayersCollide(int a, int b) {
    // A layer out of range gives false here, while a world's own layersCollide gives true.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (defaultMatrix()[a] >> b) & 1u;
}

void PhysicsWorld::resetDefaultLayerCollision() { defaultMatrix().fill(0xffffffffu); }

PhysicsWorld::PhysicsWorld(Scene& scene) : mScene(scene), mParts(std::make_unique<WorldParts>()) {
    mMatrix = defaultMatrix();
    mParts->dispatcher.world = this;
    mParts->filter.world = this;
    mParts->broadphase.world = this;
    mParts->world.setGravity(toBt(mGravity));
    // Bullet then refreshes the boxes of active objects only. Static colliders are put to sleep in
    // assignCollider, so whoever moves one has to refresh its box.
    mParts->world.setForceUpdateAllAabbs(false);
    mParts->world.getPairCache()->setOverlapFilterCallback(&mParts->filter);
}

// Tears down from the dependants inwards: vehicles and constraints leave Bullet before the bodies
// they refer to. Each component's record pointer is cleared, so a component disabled after the
// world has gone finds no record to remove.
PhysicsWorld::~PhysicsWorld() {
    btDiscreteDynamicsWorld& w = mParts->world;
    for (auto& v : mVehicles) {
        if (v->bt) w.removeAction(v->bt.get());
        if (v->vehicle) v->vehicle->setPhysicsRecord(nullptr);
    }
    mVehicles.clear();
    for (auto& j : mJoints) {
        if (j->constraint && j->inWorld) w.removeConstraint(j->constraint.get());
        if (j->joint) j->joint->setPhysicsRecord(nullptr);
    }
    for (auto& c : mColliders) {
        if (c->object) w.removeCollisionObject(c->object.get());
        if (c->collider) c->collider->setPhysicsRecord(nullptr);
    }
    for (auto& m : mMerged)
        if (m->object) w.removeCollisionObject(m->object.get());
    for (auto& l : mLinks) l->transform->setWatcher(nullptr, nullptr);
    mLinks.clear();
    for (auto& b : mBodies) {
        if (b->inWorld) w.removeRigidBody(b->rb.get());
        if (b->body) b->body->setPhysicsRecord(nullptr);
    }
    // Constraints go before the bodies they refer to, and bodies before the colliders that own
    // their shapes.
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
    // The kept copy is what syncBodySettings hands to a body whose gravity is switched on later.
    mGravity = g;
    mParts->world.setGravity(toBt(g));
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Log::write("physics: ignoreLayerCollision with a layer out of 0..31; ignored");
        return;
    }
    if (ignore) {
        mMatrix[a] &= ~(1u << b);
        mMatrix[b] &= ~(1u << a);
    } else {
        mMatrix[a] |= 1u << b;
        mMatrix[b] |= 1u << a;
    }
    // Pairs are filtered when they form, so the new matrix does nothing to existing ones until
    // flush() pairs every object again.
    mMatrixChanged = true;
    mDirty = true;
}

bool PhysicsWorld::getIgnoreLayerCollision(int a, int b) const { return !layersCollide(a, b); }

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return (mMatrix[a] >> b) & 1u;
}

LayerMask PhysicsWorld::defaultRaycastLayers() { return ~LayerMask::of(Layers::kIgnoreRaycast); }

// ---- registration ----

// Records of colliders, bodies and links that left the world are kept for the next ones, with
// their lists' room, so that objects that come and go (a soldier's spent magazines) allocate
// nothing once the battle is under way.
namespace {
// A kept record was reset by keepRecord, so it equals a new one except for the capacity of its
// lists.
template <class T>
std::unique_ptr<T> takeRecord(std::vector<std::unique_ptr<T>>& free) {
    if (free.empty()) return std::make_unique<T>();
    std::unique_ptr<T> r = std::move(free.back());
    free.pop_back();
    return r;
}
} // namespace

void PhysicsWorld::keepRecord(std::unique_ptr<TransformLink> l) {
    // The list is moved out first because assigning a fresh link would free its storage; clear()
    // empties it but keeps the room.
    std::vector<ColliderRec*> colliders = std::move(l->colliders);
    colliders.clear();
    *l = TransformLink{};
    l->colliders = std::move(colliders);
    mFreeLinks.push_back(std::move(l));
}

void PhysicsWorld::keepRecord(std::unique_ptr<ColliderRec> r) {
    *r = ColliderRec{};
    mFreeColliders.push_back(std::move(r));
}

// The reset destroys the btRigidBody, so the body must have left Bullet's world by now.
void PhysicsWorld::keepRecord(std::unique_ptr<BodyRec> r) {
    std::vector<ColliderRec*> solids = std::move(r->solids), triggers = std::move(r->triggers);
    solids.clear();
    triggers.clear();
    *r = BodyRec{};
    r->solids = std::move(solids);
    r->triggers = std::move(triggers);
    mFreeBodies.push_back(std::move(r));
}

// One link serves a transform, shared by its body and all its colliders; the watch data leads back
// to it.
TransformLink& PhysicsWorld::linkOf(Transform& t) {
    if (t.watcher() == this) return *static_cast<TransformLink*>(t.watchData());
    std::unique_ptr<TransformLink> l = takeRecord(mFreeLinks);
    l->transform = &t;
    l->index = mLinks.size();
    t.setWatcher(this, l.get());
    mLinks.push_back(std::move(l));
    return *mLinks.back();
}

void PhysicsWorld::unlink(TransformLink& l) {
    // A queued link left in mMoved would later stand for whichever transform reuses it.
    if (l.queued) std::erase(mMoved, &l);
    l.transform->setWatcher(nullptr, nullptr);
    // Removal swaps with the last entry to avoid shifting the list. With links A, B, C, unlinking
    // A puts C in slot 0 with index 0, and A is popped from the back. For the last link the swap
    // changes nothing.
    const std::size_t i = l.index;
    mLinks[i].swap(mLinks.back());
    mLinks[i]->index = i;
    keepRecord(std::move(mLinks.back())); // l
    mLinks.pop_back();
}

void PhysicsWorld::linkCollider(ColliderRec& r) {
    if (r.link) return;
    TransformLink& l = linkOf(r.collider->transform());
    l.colliders.push_back(&r);
    r.link = &l;
}

void PhysicsWorld::unlinkCollider(ColliderRec& r) {
    TransformLink* l = r.link;
    if (!l) return;
    r.link = nullptr;
    std::erase(l->colliders, &r);
    // The link lives as long as a collider or the body still needs the transform watched.
    if (l->colliders.empty() && !l->body) unlink(*l);
}

void PhysicsWorld::addCollider(Collider& c) {
    if (c.physicsRecord()) return;
    std::unique_ptr<ColliderRec> r = takeRecord(mFreeColliders);
    r->collider = &c;
    // The order is stored on the component, so a collider that is disabled and enabled again keeps
    // its number. Numbers start at 1, as 0 means none given.
    if (c.physicsOrder() == 0) c.setPhysicsOrder(++mColliderOrder);
    r->order = c.physicsOrder();
    c.setPhysicsRecord(r.get());
    mColliders.push_back(std::move(r));
    mDirty = true;
}

void PhysicsWorld::removeCollider(Collider& c) {
    ColliderRec* r = c.physicsRecord();
    if (!r) return;
    detachCollider(*r);
    c.setPhysicsRecord(nullptr);
    const auto it = std::find_if(mColliders.begin(), mColliders.end(), [r](const auto& p) { return p.get() == r; });
    keepRecord(std::move(*it));
    mColliders.erase(it);
}

void PhysicsWorld::addBody(RigidBody& b) {
    if (b.physicsRecord()) return;
    std::unique_ptr<BodyRec> r = takeRecord(mFreeBodies);
    r->body = &b;
    r->kinematic = b.isKinematic;
    // Bullet takes mass 0 as immovable, so a dynamic body starts with at least 1e-4. The real mass
    // and shape come when rebuildBody runs.
    btRigidBody::btRigidBodyConstructionInfo info(b.isKinematic ? 0.0f : std::max(b.mass, 1e-4f), nullptr,
                                                  &mParts->empty);
    r->rb = std::make_unique<btRigidBody>(info);
    r->rb->setUserIndex(kBodyRec);
    r->rb->setUserPointer(r.get());
    r->rb->setWorldTransform(poseOf(b.transform()));
    r->rb->setInterpolationWorldTransform(r->rb->getWorldTransform());
    // The record is set first, since setMotionState asks the motion state for a pose at once.
    r->motion.rec = r.get();
    r->motion.written = &mWritten;
    r->rb->setMotionState(&r->motion);
    if (!b.isKinematic) {
        r->rb->setLinearVelocity(toBt(b.mPendingVelocity));
        r->rb->setAngularVelocity(toBt(b.mPendingAngular));
    }
    b.setPhysicsRecord(r.get());
    BodyRec* rec = r.get();
    mBodies.push_back(std::move(r));
    TransformLink& link = linkOf(b.transform());
    link.body = rec;
    rec->link = &link;
    // Colliders below that belonged to static geometry or to a body further up now join this one.
    std::vector<Collider*>& below = mBelowScratch;
    below.clear();
    b.object().getComponentsInChildren<Collider>(below);
    for (Collider* c : below)
        if (ColliderRec* cr = c->physicsRecord()) detachCollider(*cr);
    rec->shapeDirty = true;
    mDirty = true;
}

// Joints and vehicles go first because they refer to the Bullet body. The colliders are then
// detached, and the next flush gives them to a body further up or makes them static.
void PhysicsWorld::removeBody(RigidBody& b) {
    BodyRec* r = b.physicsRecord();
    if (!r) return;
    dropJointsOf(*r);
    for (auto& v : mVehicles)
        if (v->body == r) dropVehicle(*v);
    if (r->inWorld) {
        forgetPairsOf(r->rb.get());
        mParts->world.removeRigidBody(r->rb.get());
    }
    r->inWorld = false;
    std::vector<ColliderRec*>& parts = mPartsScratch;
    parts.assign(r->solids.begin(), r->solids.end());
    parts.insert(parts.end(), r->triggers.begin(), r->triggers.end());
    r->solids.clear();
    for (ColliderRec* c : parts) {
        // With the body still set, detaching a solid would call rebuildBody and put the body back
        // into the world.
        c->body = nullptr; // the body is gone: no compound to update
        detachCollider(*c);
    }
    // Kept on the component so that addBody can restore it if the body is enabled again.
    b.mPendingVelocity = toGlm(r->rb->getLinearVelocity());
    b.setPhysicsRecord(nullptr);
    if (TransformLink* l = r->link) {
        l->body = nullptr;
        r->link = nullptr;
        if (l->colliders.empty()) unlink(*l);
    }
    // These lists hold plain pointers, and the record will be reused: a stale entry would act on
    // another body.
    std::erase(mMoves, r);
    std::erase(mWritten, r);
    std::erase(mActive, r);
    const auto it = std::find_if(mBodies.begin(), mBodies.end(), [r](const auto& p) { return p.get() == r; });
    keepRecord(std::move(*it));
    mBodies.erase(it);
    mDirty = true;
}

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

void PhysicsWorld::flush() {
    if (mScene.layerChanges() != mSeenLayerChanges || mMatrixChanged) mDirty = true;
    if (!mDirty) return;
    // Cleared before the work, so a change made during it marks the world for another flush.
    mDirty = false;
    for (auto& c : mColliders)
        if (!c->assigned) assignCollider(*c);
    for (auto& b : mBodies)
        if (b->shapeDirty || !b->inWorld) rebuildBody(*b);
    // A joint whose bodies are not in the world yet stays unbuilt and is tried again at the next
    // dirty flush, such as the one addBody causes.
    for (auto& j : mJoints)
        if (!j->built) buildJoint(*j);
    for (auto& v : mVehicles)
        if (!v->bt) buildVehicle(*v);
    // Runs last, when new objects already have their proxies; it also clears both conditions
    // tested here.
    if (mScene.layerChanges() != mSeenLayerChanges || mMatrixChanged) refreshLayers();
}

} // namespace sl
