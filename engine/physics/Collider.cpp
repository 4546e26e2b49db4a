/*
 * Enters a collider in the physics world while it is enabled, and answers questions about its body
 * and bounds from the record kept there. Both queries flush the world first if the record is still
 * unassigned.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"

namespace sl {

void Collider::describe(Describer& d) { d.field("isTrigger", isTrigger); }

void Collider::onEnable() { scene().system<PhysicsWorld>().addCollider(*this); }

void Collider::onDisable() {
    if (auto* w = scene().findSystem<PhysicsWorld>()) w->removeCollider(*this);
}

RigidBody* Collider::attachedRigidbody() const {
    if (mRec && !mRec->assigned)
        if (auto* w = scene().findSystem<PhysicsWorld>()) w->flush();
    // The record's body is the world's bookkeeping entry; its own body field is the component.
    return mRec && mRec->body ? mRec->body->body : nullptr;
}

Bounds Collider::bounds() const {
    if (mRec && !mRec->assigned)
        if (auto* w = scene().findSystem<PhysicsWorld>()) w->flush();
    Bounds b;
    b.center = transform().position();
    if (!mRec || !mRec->shape.shape) return b;
    btTransform t;
    // Static geometry and triggers have their own collision object. A solid part of a body has
    // none, so its place is the body's transform times its local offset.
    if (mRec->object) t = mRec->object->getWorldTransform();
    else if (mRec->body && mRec->body->rb) t = mRec->body->rb->getWorldTransform() * mRec->local;
    else return b;
    btVector3 lo, hi;
    mRec->shape.shape->getAabb(t, lo, hi);
    b.center = toGlm((lo + hi) * 0.5f);
    b.extents = toGlm((hi - lo) * 0.5f);
    return b;
}

} // namespace sl
