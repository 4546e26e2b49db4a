/*
 * Passes velocities, forces and pose requests on to a Bullet body reached through mRec. While mRec
 * or its rb is null, velocities, instant linear pushes and a sleep request are held in the
 * mPending fields instead. The velocity and force setters keep one order: reject non-finite input,
 * sync the settings, then test for a missing or kinematic body. Pose moves take another path: they
 * are written into the record and queued with PhysicsWorld.
 */
#include "engine/physics/RigidBody.h"

#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

#include <cmath>
#include <string>

namespace sl {

namespace {
// Settings written to the fields this frame take effect before a force or velocity does.
void sync(RigidBody& b) {
    // Without a record there is no body to update; the callers then take their own
    // not-yet-simulated path.
    if (!b.physicsRecord()) return;
    if (auto* w = b.scene().findSystem<PhysicsWorld>()) w->syncBody(b);
}

// On false the caller drops the whole call, before a NaN can enter the body's velocity and spread
// from there into its pose.
bool checked(const glm::vec3& v, const char* what, const RigidBody& b) {
    if (finite3(v)) return true;
    Log::write(std::string("physics: RigidBody.") + what + " on " + b.object().path() + " got a non-finite vector; ignored");
    return false;
}
} // namespace

void RigidBody::describe(Describer& d) {
    // The range admits a mass of 0, which only a kinematic body may have; checkData refuses it for
    // a simulated one.
    d.field("mass", mass, {0, 1000000, "kg"});
    d.field("drag", drag, {0, 1000, "1/s"});
    d.field("angularDrag", angularDrag, {0, 1000, "1/s"});
    d.field("useGravity", useGravity);
    d.field("isKinematic", isKinematic);
    d.field("freezeRotation", freezeRotation);
    d.field("constraints", constraints, {0, 127});
}

void RigidBody::onEnable() { scene().system<PhysicsWorld>().addBody(*this); }

void RigidBody::onDisable() {
    if (auto* w = scene().findSystem<PhysicsWorld>()) w->removeBody(*this);
}

glm::vec3 RigidBody::velocity() const {
    if (!mRec || !mRec->rb) return mPendingVelocity;
    // Either flag gives zero: a getter does not sync, so isKinematic may have changed since the
    // record last took it over.
    return mRec->kinematic || isKinematic ? glm::vec3(0.0f) : toGlm(mRec->rb->getLinearVelocity());
}

void RigidBody::setVelocity(const glm::vec3& v) {
    if (!checked(v, "setVelocity", *this)) return;
    sync(*this);
    if (!mRec || !mRec->rb) {
        mPendingVelocity = v;
        return;
    }
    if (mRec->kinematic) return;
    // Bullet stores the velocity as given, so the per-axis factor is applied here. A factor of (1,
    // 0, 1) turns (3, 5, 0) into (3, 0, 0).
    mRec->rb->setLinearVelocity(toBt(v) * mRec->rb->getLinearFactor());
    // A sleeping body is not moved by the step, so a real velocity has to wake it; writing zero
    // leaves it asleep.
    if (v != glm::vec3(0.0f)) mRec->rb->activate(true);
}

glm::vec3 RigidBody::angularVelocity() const {
    if (!mRec || !mRec->rb) return mPendingAngular;
    return mRec->kinematic || isKinematic ? glm::vec3(0.0f) : toGlm(mRec->rb->getAngularVelocity());
}

void RigidBody::setAngularVelocity(const glm::vec3& w) {
    if (!checked(w, "setAngularVelocity", *this)) return;
    sync(*this);
    if (!mRec || !mRec->rb) {
        mPendingAngular = w;
        return;
    }
    if (mRec->kinematic) return;
    mRec->rb->setAngularVelocity(toBt(w) * mRec->rb->getAngularFactor());
    if (w != glm::vec3(0.0f)) mRec->rb->activate(true);
}

glm::vec3 RigidBody::position() const {
    if (!mRec || !mRec->rb) return transform().position();
    return toGlm(mRec->rb->getCenterOfMassPosition());
}

void RigidBody::addForce(const glm::vec3& f, ForceMode mode) {
    if (!checked(f, "addForce", *this)) return;
    sync(*this);
    // Force and Acceleration need a step to act over, so they leave nothing behind here.
    if (!mRec || !mRec->rb) {
        // Not simulated yet: instant modes still change the starting velocity.
        if (mode == ForceMode::VelocityChange) mPendingVelocity += f;
        else if (mode == ForceMode::Impulse && mass > 0) mPendingVelocity += f / mass;
        return;
    }
    if (mRec->kinematic) return;
    btRigidBody& rb = *mRec->rb;
    // Bullet divides by mass, so the mass-independent modes multiply by it first. At 2 kg, a
    // VelocityChange of 3 becomes an impulse of 6 and adds 3 m/s. An inverse mass of 0 gives m = 0
    // and no push.
    const float m = rb.getInvMass() > 0 ? 1.0f / rb.getInvMass() : 0.0f;
    switch (mode) {
    case ForceMode::Force: rb.applyCentralForce(toBt(f)); break;
    case ForceMode::Acceleration: rb.applyCentralForce(toBt(f * m)); break;
    case ForceMode::Impulse: rb.applyCentralImpulse(toBt(f)); break;
    case ForceMode::VelocityChange: rb.applyCentralImpulse(toBt(f * m)); break;
    }
    rb.activate(true);
}

void RigidBody::addTorque(const glm::vec3& t, ForceMode mode) {
    if (!checked(t, "addTorque", *this)) return;
    sync(*this);
    // There is no pending torque: a call made before the body exists is dropped in every mode.
    if (!mRec || !mRec->rb || mRec->kinematic) return;
    btRigidBody& rb = *mRec->rb;
    const btVector3 bt = toBt(t);
    switch (mode) {
    case ForceMode::Force: rb.applyTorque(bt); break;
    case ForceMode::Impulse: rb.applyTorqueImpulse(bt); break;
    case ForceMode::Acceleration:
        // Changes the spin directly, so the inertia plays no part. With a step of 0.02 s, 5 rad/s²
        // adds 0.1 rad/s per call.
        rb.setAngularVelocity(rb.getAngularVelocity() + bt * rb.getAngularFactor() * scene().time().fixedDeltaTime());
        break;
    case ForceMode::VelocityChange: rb.setAngularVelocity(rb.getAngularVelocity() + bt * rb.getAngularFactor()); break;
    }
    rb.activate(true);
}

void RigidBody::addForceAtPosition(const glm::vec3& f, const glm::vec3& p, ForceMode mode) {
    if (!checked(f, "addForceAtPosition", *this) || !checked(p, "addForceAtPosition", *this)) return;
    sync(*this);
    if (!mRec || !mRec->rb) {
        // Only the linear part can be kept before simulation; the turning effect of the offset is
        // lost.
        addForce(f, mode);
        return;
    }
    if (mRec->kinematic) return;
    btRigidBody& rb = *mRec->rb;
    const float m = rb.getInvMass() > 0 ? 1.0f / rb.getInvMass() : 0.0f;
    // Bullet takes the offset from the centre of mass in world axes, not the world point itself.
    const btVector3 rel = toBt(p) - rb.getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force: rb.applyForce(toBt(f), rel); break;
    case ForceMode::Acceleration: rb.applyForce(toBt(f * m), rel); break;
    case ForceMode::Impulse: rb.applyImpulse(toBt(f), rel); break;
    case ForceMode::VelocityChange: rb.applyImpulse(toBt(f * m), rel); break;
    }
    rb.activate(true);
}

void RigidBody::addExplosionForce(float force, const glm::vec3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier) ||
        !checked(centre, "addExplosionForce", *this))
        return;
    // Without a body in the world the bounds shrink to a single point, the position.
    glm::vec3 lo = position(), hi = lo;
    if (mRec && mRec->rb && mRec->inWorld) {
        btVector3 a, b;
        mRec->rb->getAabb(a, b);
        lo = toGlm(a);
        hi = toGlm(b);
    }
    // Clamping finds the point of the box nearest the centre. A centre inside the box gives d = 0
    // and so the full force.
    const float d = glm::length(glm::clamp(centre, lo, hi) - centre);
    if (radius > 0 && d > radius) return;
    // With radius 10 and d = 4 the scale is 0.6, so a force of 500 pushes with 300.
    const float scale = radius > 0 ? 1.0f - d / radius : 1.0f;
    // The lowered centre affects the direction only, not d. For a body 4 m away at the same
    // height, a modifier of 3 gives (4, 3, 0) / 5 = (0.8, 0.6, 0).
    glm::vec3 dir = position() - (centre - glm::vec3(0, upwardsModifier, 0));
    const float len = glm::length(dir);
    // A body right on the lowered centre has no direction to normalise, so it is pushed straight
    // up.
    dir = len > 1e-6f ? dir / len : glm::vec3(0, 1, 0);
    addForce(dir * (force * scale), mode);
}

void RigidBody::movePosition(const glm::vec3& p) {
    if (!checked(p, "movePosition", *this)) return;
    // Tests the record alone, not rb: a record without a body still takes the request.
    if (!mRec) {
        transform().setPosition(p);
        return;
    }
    mRec->hasMove = true;
    mRec->movePos = p;
    if (auto* w = scene().findSystem<PhysicsWorld>()) w->queueMove(*mRec);
}

void RigidBody::moveRotation(const glm::quat& q) {
    // A quaternion of almost zero length cannot be normalised, so it is refused along with
    // non-finite ones.
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w) ||
        glm::length(q) < 1e-6f) {
        Log::write("physics: RigidBody.moveRotation on " + object().path() + " got an invalid rotation; ignored");
        return;
    }
    if (!mRec) {
        transform().setRotation(glm::normalize(q));
        return;
    }
    mRec->hasRotate = true;
    mRec->moveRot = glm::normalize(q);
    if (auto* w = scene().findSystem<PhysicsWorld>()) w->queueMove(*mRec);
}

void RigidBody::sleep() {
    sync(*this);
    if (!mRec || !mRec->rb) {
        mPendingSleep = true;
        return;
    }
    if (mRec->kinematic) return;
    // Clears the motion first, so that a later wake does not resume the old velocity.
    mRec->rb->setLinearVelocity(btVector3(0, 0, 0));
    mRec->rb->setAngularVelocity(btVector3(0, 0, 0));
    mRec->rb->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::wakeUp() {
    // Also cancels a sleep requested before the body existed.
    mPendingSleep = false;
    if (mRec && mRec->rb && !mRec->kinematic) mRec->rb->activate(true);
}

bool RigidBody::isSleeping() const {
    if (!mRec || !mRec->rb) return mPendingSleep;
    return !mRec->kinematic && mRec->rb->getActivationState() == ISLAND_SLEEPING;
}

bool RigidBody::checkData(std::string& field, std::string& why) const {
    // Stays empty for the duplicate case, where no single field is at fault.
    field.clear();
    for (const auto& c : object().components())
        if (c.get() != this && !c->destroyed() && dynamic_cast<RigidBody*>(c.get()))
            return why = "a second rigid body on one object (each object has at most one)", false;
    // A simulated body needs a mass (a car with none would not move).
    if (!isKinematic && !(std::isfinite(mass) && mass > 0.0f)) {
        field = "mass";
        why = "a simulated body needs a mass above 0, got " + std::to_string(mass);
        return false;
    }
    return true;
}

} // namespace sl
