/*
 * Builds and takes apart Bullet's side of colliders, bodies and joints. A solid collider under a
 * registered body becomes part of that body's shape, put together in rebuildBody, while triggers
 * and static colliders get a collision object of their own. Layers are stamped into broadphase
 * proxies, and an object whose layer changed is paired again. Body settings are compared with the
 * values last applied, so only differences reach Bullet. Joints keep their frames in the record,
 * which lets a constraint enter and leave the world as its bodies switch between kinematic and
 * simulated.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <optional>
#include <utility>

namespace sl {

// ---- structure ----

void PhysicsWorld::detachCollider(ColliderRec& r) {
    // Undoes assignCollider whichever way the collider was placed: merged into a static mesh, as
    // an object of its own, or as part of a body's shape.
    unlinkCollider(r);
    if (r.merged) {
        unmerge(r, false); // its object is out of the world already
        wakeBodiesNear(*r.object);
        r.object.reset();
    }
    if (r.object) {
        // Touching pairs hold plain pointers to this object, so they are told before it is
        // destroyed.
        forgetPairsOf(r.object.get());
        // Done while the object still has its shape and pose, which give the region to search. A
        // body's trigger holds nothing up, so it wakes nobody.
        if (!r.body) wakeBodiesNear(*r.object);
        mParts->world.removeCollisionObject(r.object.get());
        r.object.reset();
    }
    if (BodyRec* b = r.body) {
        std::erase(b->triggers, &r);
        if (std::find(b->solids.begin(), b->solids.end(), &r) != b->solids.end()) {
            std::erase(b->solids, &r);
            // The compound still points at this shape: rebuild it before the shape goes.
            rebuildBody(*b);
        }
    }
    // The record is as good as new again, and the next flush assigns it afresh, perhaps to a
    // different body.
    r.body = nullptr;
    r.childIndex = -1;
    r.shape = ShapeData{};
    r.assigned = false;
    r.failed = false;
    mDirty = true;
}

void PhysicsWorld::stampColliderProxy(ColliderRec& r) {
    if (!r.object || !r.object->getBroadphaseHandle()) return;
    btBroadphaseProxy* p = r.object->getBroadphaseHandle();
    // The group carries the layer as one bit (layer 8 gives 256). The mask is not a Bullet layer
    // mask here but tells what kind of object this is.
    p->m_collisionFilterGroup = int(1u << r.collider->object().layer());
    p->m_collisionFilterMask = r.trigger ? kProxyTrigger : 0;
    mParts->broadphase.groupsChanged();
    mParts->world.objectsChanged = true; // its layer may have changed
}

void PhysicsWorld::stampBodyProxy(BodyRec& b) {
    if (!b.inWorld || !b.rb->getBroadphaseHandle()) return;
    std::uint32_t bits = 0;
    // A body answers for all its solids' layers at once: solids on layers 0 and 9 give 1 | 512 =
    // 513. With no solids the group is 0.
    for (ColliderRec* c : b.solids) bits |= 1u << c->collider->object().layer();
    btBroadphaseProxy* p = b.rb->getBroadphaseHandle();
    p->m_collisionFilterGroup = int(bits);
    p->m_collisionFilterMask = kProxyBody;
    mParts->broadphase.groupsChanged();
    mParts->world.objectsChanged = true;
}

// Proxies are all stamped before any object is paired again, so new pairs form between proxies
// that carry their current layers.
void PhysicsWorld::refreshLayers() {
    mSeenLayerChanges = mScene.layerChanges();
    for (auto& c : mColliders) // a merged piece that changed layer leaves its layer's mesh
        if (c->merged && c->collider->object().layer() != c->merged->layer) unmerge(*c, true);
    for (auto& c : mColliders) stampColliderProxy(*c);
    for (auto& b : mBodies) stampBodyProxy(*b);
    // Reads and clears the flag in one go. A matrix change can affect any pair, so every object is
    // then paired again, not just those that changed layer.
    const bool all = std::exchange(mMatrixChanged, false);
    btCollisionObjectArray& objects = mParts->world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject& o = *objects[i];
        const int layer = layerOf(ownerOf(&o));
        // User index 2 holds the layer the object was last paired with, as noted by notePairLayer.
        if (!all && layer == o.getUserIndex2()) continue;
        notePairLayer(o);
        pairAgain(o);
    }
}

void PhysicsWorld::notePairLayer(btCollisionObject& o) {
    const Owner w = ownerOf(&o);
    o.setUserIndex2(layerOf(w));
    // Bit 0 says that the owner's pairs are live, bit 1 that it belongs to a body; 3 means both.
    o.setUserIndex3((pairsLive(w) ? 1 : 0) | (w.body ? 2 : 0));
}

void PhysicsWorld::pairAgain(btCollisionObject& o) {
    // The broadphase filters pairs when they form; an object whose layer changed drops its pairs
    // and is paired again at once, so the step that follows sees the pairs the new layer makes.
    btBroadphaseProxy* p = o.getBroadphaseHandle();
    if (!p) return;
    mParts->broadphase.getOverlappingPairCache()->removeOverlappingPairsContainingProxy(p, &mParts->dispatcher);
    // The box is unchanged, but the forced update makes the broadphase look for overlaps again.
    mParts->broadphase.setAabbForceUpdate(p, p->m_aabbMin, p->m_aabbMax, &mParts->dispatcher);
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
    // A resting body may sit a little above the surface without overlapping it. With 5 cm of
    // padding, a crate whose box starts 2 cm higher is still found.
    const btVector3 pad(0.05f, 0.05f, 0.05f);
    mParts->broadphase.aabbTest(lo - pad, hi + pad, waker);
}

void PhysicsWorld::assignCollider(ColliderRec& r) {
    Collider& c = *r.collider;
    // Set before anything can fail, so a collider that cannot be built is not tried and logged
    // again at each flush, only after it has been detached.
    r.assigned = true;
    linkCollider(r); // its moves (and scale changes) are reported from now on
    r.trigger = c.isTrigger;
    r.params = c.shapeParams();
    r.scale = c.transform().lossyScale();
    BodyRec* owner = nullptr;
    // The nearest registered body wins, starting with the collider's own object. A RigidBody
    // without a record, such as a disabled one, is passed over and the search goes on upwards.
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
    if (!finitePose(c.transform())) {
        Log::write("physics: collider on " + c.object().path() + " has a non-finite pose; left out");
        r.shape = ShapeData{};
        r.failed = true;
        return;
    }
    const btTransform pose = colliderPose(c);
    if (owner) {
        r.body = owner;
        // Chosen so that body pose * local = collider pose: with the body at x = 10 and the
        // collider at x = 12, both unrotated, local is x = 2.
        r.local = poseOf(owner->body->transform()).inverse() * pose; // the transform: the body may not be there yet
        if (!r.trigger) {
            owner->solids.push_back(&r);
            owner->shapeDirty = true;
            // A solid on a body ends here: it has no collision object of its own, and rebuildBody
            // adds its shape to the body.
            return;
        }
        owner->triggers.push_back(&r);
    }
    r.object = std::make_unique<btCollisionObject>();
    r.object->setCollisionShape(r.shape.shape.get());
    r.object->setUserIndex(kColliderRec);
    r.object->setUserPointer(&r);
    notePairLayer(*r.object);
    r.object->setWorldTransform(pose);
    int flags = owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    r.object->setCollisionFlags(flags);
    // A body's trigger has to follow the body, so it stays active and its box is refreshed in each
    // step. A static collider sleeps and costs no box update.
    r.object->forceActivationState(owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    mParts->world.addCollisionObject(r.object.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    // The proxy exists only once the object has been added, so the stamp has to come after.
    stampColliderProxy(r);
}

// Takes the body out of the world, gives it a shape made from its current solids and puts it back.
// Bullet files contacts and boxes by shape, so the shape is not swapped while the body is in the
// world.
void PhysicsWorld::rebuildBody(BodyRec& b) {
    btRigidBody& rb = *b.rb;
    if (b.inWorld) {
        forgetPairsOf(&rb);
        mParts->world.removeRigidBody(&rb);
    }
    b.inWorld = false;
    b.compound.reset(); // the old compound only referenced child shapes
    btCollisionShape* shape = &mParts->empty;
    auto atOrigin = [](const btTransform& t) {
        const btMatrix3x3& m = t.getBasis();
        // The origin may be off by up to 1e-5 m. In a rotation matrix, three diagonal entries of 1
        // mean no rotation, so the other entries need no test.
        return t.getOrigin().length2() < 1e-10f && std::abs(m[0][0] - 1) < 1e-5f && std::abs(m[1][1] - 1) < 1e-5f &&
               std::abs(m[2][2] - 1) < 1e-5f;
    };
    if (b.solids.size() == 1 && atOrigin(b.solids[0]->local)) {
        // One shape at the body's origin: Bullet gets it as it is, without a compound around it.
        b.solids[0]->childIndex = 0;
        b.solids[0]->local = btTransform::getIdentity();
        shape = b.solids[0]->shape.shape.get();
    } else if (!b.solids.empty()) {
        b.compound = std::make_unique<btCompoundShape>(true, int(b.solids.size()));
        for (std::size_t i = 0; i < b.solids.size(); ++i) {
            b.solids[i]->childIndex = int(i);
            b.compound->addChildShape(b.solids[i]->local, b.solids[i]->shape.shape.get());
        }
        shape = b.compound.get();
    }
    rb.setCollisionShape(shape);
    b.shapeDirty = false;
    // The body enters where its object is now (game code may have moved it since it was made).
    if (finitePose(b.body->transform())) {
        rb.setWorldTransform(poseOf(b.body->transform()));
        // Bullet works out a kinematic body's velocity from the difference between these two
        // poses, so a kinematic body keeps the old one.
        if (!b.kinematic) rb.setInterpolationWorldTransform(rb.getWorldTransform());
    }
    // No accepted mass equals -1, so syncBodySettings gets past its early return and redoes mass,
    // inertia and gravity for the new shape.
    b.mass = -1; // re-apply every setting
    // Must come before addRigidBody, which looks at the mass and the gravity flag to decide how
    // the body is treated.
    syncBodySettings(b);
    notePairLayer(rb);
    mParts->world.addRigidBody(&rb, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    b.inWorld = true;
    stampBodyProxy(b);
    // Continuous collision for small fast bodies, so they do not pass through thin walls.
    if (!b.solids.empty()) {
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 ext = (hi - lo) * 0.5f;
        // The smallest half-size sets the scale: half-sizes 0.5, 0.2 and 0.1 give r = 0.1, so a
        // step longer than 0.05 m is swept with a sphere of radius 0.08. The floor of 0.01 keeps
        // the threshold above 0, which would switch the sweep off in Bullet.
        const float r = std::max(0.01f, std::min(ext.x(), std::min(ext.y(), ext.z())));
        rb.setCcdMotionThreshold(r * 0.5f);
        rb.setCcdSweptSphereRadius(r * 0.8f);
    }
    // Comes after the settings, because applying them wakes the body. A kinematic body does not
    // sleep, so its request stays pending.
    if (b.body->mPendingSleep && !b.kinematic) {
        rb.setActivationState(ISLAND_SLEEPING);
        b.body->mPendingSleep = false;
    }
}

void PhysicsWorld::syncBody(RigidBody& body) {
    BodyRec* r = body.physicsRecord();
    if (!r) return;
    // The flush builds the body and applies its settings on the way, after which the call below
    // normally finds nothing to do.
    if (!r->inWorld) flush();
    if (r->inWorld) syncBodySettings(*r);
}

void PhysicsWorld::syncBodySettings(BodyRec& b) {
    RigidBody& c = *b.body;
    // Nothing changed since the last look (the kept values passed the checks below).
    if (c.mass == b.mass && c.isKinematic == b.kinematic && c.useGravity == b.useGravity && c.drag == b.drag &&
        c.angularDrag == b.angularDrag && c.freezeRotation == b.freezeRotation && c.constraints == b.constraints)
        return;
    btRigidBody& rb = *b.rb;
    if (!std::isfinite(c.mass) || c.mass <= 0) {
        Log::write("physics: RigidBody on " + c.object().path() + " has mass " + std::to_string(c.mass) +
                   "; using " + std::to_string(b.mass > 0 ? b.mass : 1.0f));
        // The correction is written back to the component, so the message is not repeated. A body
        // of mass 5 set to 0 returns to 5; just after a rebuild, when the kept mass is -1, it
        // becomes 1.
        c.mass = b.mass > 0 ? b.mass : 1.0f;
    }
    if (!std::isfinite(c.drag) || c.drag < 0) c.drag = 0;
    if (!std::isfinite(c.angularDrag) || c.angularDrag < 0) c.angularDrag = 0.05f;
    const bool massChanged = c.mass != b.mass || c.isKinematic != b.kinematic;
    if (massChanged) {
        const bool wasInWorld = b.inWorld;
        // A kept mass of -1 means a rebuild and not a switch, so the velocity is left alone in
        // that case.
        const bool wasKinematic = b.kinematic && b.mass > 0;
        const bool switched = c.isKinematic != b.kinematic;
        // Bullet sorts bodies into moving and immovable when they are added, so a switch takes the
        // body out here and adds it again below.
        if (wasInWorld && switched) {
            forgetPairsOf(&rb);
            mParts->world.removeRigidBody(&rb);
        }
        // Set before the joints are refreshed, since refreshJoint reads it to decide whether a
        // joint has anything to solve.
        b.kinematic = c.isKinematic;
        if (switched) refreshJointsOf(b);
        b.mass = c.mass;
        if (b.kinematic) {
            rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            rb.setMassProps(0, btVector3(0, 0, 0));
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
            rb.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            // For a body without solids: the inertia of a solid sphere of radius 1 m, 2/5 of the
            // mass.
            btVector3 inertia(0.4f * b.mass, 0.4f * b.mass, 0.4f * b.mass);
            if (!b.solids.empty()) rb.getCollisionShape()->calculateLocalInertia(b.mass, inertia);
            // Bullet reads an inertia of 0 as an axis that cannot turn, so each axis gets a small
            // floor: 0.001 for a mass of 10.
            for (int i = 0; i < 3; ++i) inertia[i] = std::max(inertia[i], 1e-4f * b.mass);
            rb.setMassProps(b.mass, inertia);
            // Left over from the kinematic state, this would keep the body from ever falling
            // asleep.
            if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
            if (wasKinematic) {
                // A kinematic body's velocity came from its moves; it starts simulating at rest.
                rb.setLinearVelocity(btVector3(0, 0, 0));
                rb.setAngularVelocity(btVector3(0, 0, 0));
            }
            rb.activate(true);
        }
        rb.updateInertiaTensor();
        // No proxy means the body was taken out above. When only the mass changed it is still in
        // the world, and rebuildBody adds its body itself.
        if (wasInWorld && rb.getBroadphaseHandle() == nullptr) {
            notePairLayer(rb);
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
            // The flag also keeps Bullet from handing the body gravity again when it is added or
            // when the world's gravity changes.
            rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(btVector3(0, 0, 0));
        }
        // A sleeping body would otherwise ignore the change and keep hanging or resting where it
        // is.
        if (!b.kinematic) rb.activate(true);
    }
    if (c.drag != b.drag || c.angularDrag != b.angularDrag) {
        b.drag = c.drag;
        b.angularDrag = c.angularDrag;
        // Velocity loses drag*v per second: per step v *= 1 / (1 + drag*dt); Bullet damps by
        // (1 - d)^dt, so d = 1 - (1 + drag*dt)^(-1/dt).
        const float dt = mScene.time().fixedDeltaTime();
        // With drag 1 and dt 0.02, d = 1 - 1.02^(-50), about 0.63; over one step Bullet then
        // scales velocity by 0.37^0.02, about 0.98, which is 1 / 1.02.
        auto convert = [dt](float k) { return std::clamp(1.0f - std::pow(1.0f + k * dt, -1.0f / dt), 0.0f, 1.0f); };
        rb.setDamping(convert(b.drag), convert(b.angularDrag));
    }
    if (c.freezeRotation != b.freezeRotation || c.constraints != b.constraints) {
        b.freezeRotation = c.freezeRotation;
        b.constraints = c.constraints;
        using namespace RigidbodyConstraints;
        const int k = c.constraints;
        // A factor of 0 blocks an axis: FreezePositionX | FreezeRotationZ gives linear (0, 1, 1)
        // and angular (1, 1, 0). The freezeRotation setting overrides the single rotation bits.
        rb.setLinearFactor(btVector3(k & FreezePositionX ? 0 : 1, k & FreezePositionY ? 0 : 1, k & FreezePositionZ ? 0 : 1));
        if (c.freezeRotation) rb.setAngularFactor(btVector3(0, 0, 0));
        else
            rb.setAngularFactor(
                btVector3(k & FreezeRotationX ? 0 : 1, k & FreezeRotationY ? 0 : 1, k & FreezeRotationZ ? 0 : 1));
    }
}

// Returns with the joint unbuilt when a body is not ready, and a later flush tries again. Once
// both are there, it turns the anchor and axis into frames that makeConstraint can use at any
// time.
void PhysicsWorld::buildJoint(JointRec& j) {
    Joint& joint = *j.joint;
    RigidBody* own = joint.object().getComponent<RigidBody>();
    if (!own || !own->physicsRecord() || !own->physicsRecord()->inWorld) return;
    RigidBody* other = joint.connectedBody.get();
    // An index other than 0 means a connected body was named. If it is gone or not in the world,
    // the joint waits and is not tied to the world instead.
    if (joint.connectedBody.id().index != 0 && (!other || !other->physicsRecord() || !other->physicsRecord()->inWorld))
        return; // wait for the connected body
    if (other == own) {
        Log::write("physics: joint on " + joint.object().path() + " is connected to its own body; ignored");
        return;
    }
    // The axis is normalised below, and a zero length would turn the frames into NaN.
    if (!finite3(joint.anchor) || !finite3(joint.axis) || glm::length(joint.axis) < 1e-6f) {
        Log::write("physics: joint on " + joint.object().path() + " has an invalid anchor or axis; ignored");
        return;
    }
    j.a = own->physicsRecord();
    j.b = other ? other->physicsRecord() : nullptr;
    const Transform& t = joint.transform();
    const btTransform aWorld = poseOf(j.a->body->transform());
    const glm::vec3 worldAnchor = t.transformPoint(joint.anchor);
    const glm::vec3 worldAxis = glm::normalize(t.rotation() * joint.axis);
    // Frame whose x is the axis (twist axis of a cone-twist) and z too for hinges below.
    auto frameFor = [&](const glm::vec3& from) {
        return glm::rotation(from, worldAxis);
    };
    const auto* h = dynamic_cast<HingeJoint*>(&joint);
    const auto* k = dynamic_cast<ConeTwistJoint*>(&joint);
    if (!h && !k) return;
    // Bullet's hinge turns about its frame's z and its cone-twist twists about x, so that axis is
    // rotated onto the joint's.
    const glm::quat rot = frameFor(h ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0));
    const btTransform world(toBt(rot), toBt(worldAnchor));
    j.hinge = h != nullptr;
    // Both frames describe the same world frame, so the joint starts without strain. With
    // unrotated bodies at x = 0 and x = 2 and the anchor at x = 1, the frames lie at +1 and -1.
    j.frameA = aWorld.inverse() * world;
    if (j.b) j.frameB = poseOf(j.b->body->transform()).inverse() * world;
    if (h) {
        // A hinge stores low, high and an on/off flag; a cone-twist stores two swings and a twist,
        // in radians. Limits given the wrong way round are sorted: 45 and -45 become -0.785 and
        // 0.785.
        j.limits[0] = glm::radians(std::min(h->min, h->max));
        j.limits[1] = glm::radians(std::max(h->min, h->max));
        j.limits[2] = h->useLimits ? 1.0f : 0.0f;
    } else {
        j.limits[0] = glm::radians(std::abs(k->swingSpan1));
        j.limits[1] = glm::radians(std::abs(k->swingSpan2));
        j.limits[2] = glm::radians(std::abs(k->twistSpan));
    }
    j.built = true;
    j.inWorld = false;
    // Tied to the world, Bullet reads the body's pose when the constraint is made: made now.
    if (!j.b) makeConstraint(j);
    refreshJoint(j);
    joint.setBuilt(true);
}

void PhysicsWorld::makeConstraint(JointRec& j) {
    btTypedConstraint* c = nullptr;
    if (j.hinge) {
        btHingeConstraint* hc = j.b ? new btHingeConstraint(*j.a->rb, *j.b->rb, j.frameA, j.frameB)
                                    : new btHingeConstraint(*j.a->rb, j.frameA);
        // Without this call a Bullet hinge turns freely.
        if (j.limits[2] != 0.0f) hc->setLimit(j.limits[0], j.limits[1]);
        c = hc;
    } else {
        btConeTwistConstraint* cc = j.b ? new btConeTwistConstraint(*j.a->rb, *j.b->rb, j.frameA, j.frameB)
                                        : new btConeTwistConstraint(*j.a->rb, j.frameA);
        cc->setLimit(j.limits[0], j.limits[1], j.limits[2]);
        c = cc;
    }
    j.constraint.reset(c);
}

// A joint between kinematic bodies (or a kinematic body and the world) has nothing to solve:
// it leaves Bullet's world until one of its bodies simulates again. (Switched off in the world,
// every island of the step would still scan past it: a cost in soldiers times bodies.)
void PhysicsWorld::refreshJoint(JointRec& j) {
    if (!j.built || !j.a) return;
    // With no second body the joint is tied to the world, which counts as not simulated.
    const bool still = j.a->kinematic && (!j.b || j.b->kinematic);
    if (still && j.inWorld) {
        mParts->world.removeConstraint(j.constraint.get());
        j.inWorld = false;
    } else if (!still && !j.inWorld) {
        // A joint between two bodies gets its constraint the first time it is needed. It is kept
        // while out of the world, so later switches only add or remove it.
        if (!j.constraint) makeConstraint(j);
        // The second argument turns off collisions between the two joined bodies.
        mParts->world.addConstraint(j.constraint.get(), true);
        j.inWorld = true;
    }
}

void PhysicsWorld::refreshJointsOf(BodyRec& b) {
    for (auto& j : mJoints)
        if (j->built && (j->a == &b || j->b == &b)) refreshJoint(*j);
}

void PhysicsWorld::dropJoint(JointRec& j) {
    // The world holds a plain pointer to the constraint, so it has to leave before it is
    // destroyed.
    if (j.constraint && j.inWorld) mParts->world.removeConstraint(j.constraint.get());
    j.inWorld = false;
    j.constraint.reset();
    j.built = false;
    j.a = j.b = nullptr;
    if (j.joint) j.joint->setBuilt(false);
    // The record stays, and the next flush tries to build the joint again from its component.
    mDirty = true;
}

void PhysicsWorld::dropJointsOf(BodyRec& b) {
    for (auto& j : mJoints)
        if (j->built && (j->a == &b || j->b == &b)) dropJoint(*j);
}

} // namespace sl
