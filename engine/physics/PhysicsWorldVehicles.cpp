/*
 * Runs wheeled vehicles as Bullet raycast vehicles attached to rigid bodies. Adding a vehicle only
 * creates its record and marks the world dirty; the Bullet object is built separately, once the
 * car's body is in the world, and a record without one is skipped when driving. physicsStep calls
 * driveVehicles after preStep and before stepSimulation, so driver input acts in that same step,
 * during which Bullet updates each vehicle as a world action and probes the ground through
 * castRay.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/physics/WheelVehicle.h"
#include "engine/scene/Log.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <optional>

namespace sl {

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
    // Must run before the record is erased: the world holds a plain pointer to the action, which
    // would dangle once the record frees it.
    dropVehicle(*r);
    v.setPhysicsRecord(nullptr);
    std::erase_if(mVehicles, [r](const std::unique_ptr<VehicleRec>& p) { return p.get() == r; });
}

void PhysicsWorld::dropVehicle(VehicleRec& v) {
    if (v.bt) mParts->world.removeAction(v.bt.get());
    v.bt.reset();
    // Freed after the vehicle, which keeps a raw pointer to its raycaster.
    v.raycaster.reset();
    v.body = nullptr;
    mDirty = true;
}

// Every early return leaves v.bt as it was, so after dropVehicle a failed build leaves it null and
// the car undriven.
void PhysicsWorld::buildVehicle(VehicleRec& v) {
    WheelVehicle& car = *v.vehicle;
    RigidBody* body = car.object().getComponent<RigidBody>();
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
    rays->self = v.body->rb.get();
    btRaycastVehicle::btVehicleTuning tuning;
    v.bt = std::make_unique<btRaycastVehicle>(tuning, v.body->rb.get(), rays.get());
    v.raycaster = std::move(rays);
    // Axis indices for right, up and forward: x, y and z.
    v.bt->setCoordinateSystem(0, 1, 2);
    const glm::vec3 scale = car.transform().lossyScale();
    // Only the mounting point follows the object's scale: at scale 2, a wheel at x = 0.8 mounts at
    // 1.6 but a radius of 0.3 stays 0.3. Wheels with z above 0 are front wheels; z of exactly 0
    // counts as rear.
    for (const glm::vec3& p : car.wheelPositions)
        v.bt->addWheel(toBt(p * scale), btVector3(0, -1, 0), btVector3(-1, 0, 0), std::max(0.0f, car.suspensionRestLength),
                       std::max(0.01f, car.wheelRadius), tuning, p.z > 0);
    v.builtWheels = car.wheelPositions.size();
    v.body->rb->setActivationState(DISABLE_DEACTIVATION); // a parked car still feels its wheels
    mParts->world.addAction(v.bt.get());
}

void PhysicsWorld::driveVehicles(float dt) {
    for (auto& rec : mVehicles) {
        VehicleRec& v = *rec;
        if (!v.bt) continue;
        WheelVehicle& car = *v.vehicle;
        if (car.wheelPositions.size() != v.builtWheels) {
            dropVehicle(v);
            buildVehicle(v);
            // The rebuild can fail, for instance when the wheel list is now empty.
            if (!v.bt) continue;
        }
        v.lastDt = dt;
        // std::clamp would pass NaN through, so non-finite input becomes 0; a throttle of 1.7
        // becomes 1.
        auto clean = [](float x, float lo, float hi) { return std::isfinite(x) ? std::clamp(x, lo, hi) : 0.0f; };
        const float throttle = clean(car.throttle, -1, 1), steer = clean(car.steering, -1, 1), brake = clean(car.brake, 0, 1);
        const int n = v.bt->getNumWheels();
        int driven = 0;
        for (int i = 0; i < n; ++i) driven += !car.frontWheelDrive || v.bt->getWheelInfo(i).m_bIsFrontWheel;
        for (int i = 0; i < n; ++i) {
            btWheelInfo& w = v.bt->getWheelInfo(i);
            // Copied every step, so tuning changes take effect without a rebuild.
            w.m_suspensionStiffness = car.suspensionStiffness;
            w.m_wheelsDampingCompression = car.dampingCompression;
            w.m_wheelsDampingRelaxation = car.dampingRelaxation;
            w.m_frictionSlip = car.frictionSlip;
            w.m_rollInfluence = car.rollInfluence;
            w.m_maxSuspensionForce = 1e6f;
            const bool drives = !car.frontWheelDrive || w.m_bIsFrontWheel;
            // The motor force is shared among driven wheels: throttle 0.5, force 3000 and two
            // driven wheels give 750 each. The driven test avoids dividing by zero when
            // front-wheel drive has no front wheels.
            v.bt->applyEngineForce(drives && driven > 0 ? throttle * car.maxMotorForce / float(driven) : 0.0f, i);
            // A positive turn about +y swings forward (+z) towards right (+x).
            v.bt->setSteeringValue(w.m_bIsFrontWheel ? steer * glm::radians(car.maxSteerAngle) : 0.0f, i);
            float b = brake * car.maxBrakeForce;
            // The hand brake replaces the pedal's force on rear wheels; front wheels keep the
            // pedal's.
            if (car.handBrake && !w.m_bIsFrontWheel) b = car.maxBrakeForce;
            v.bt->setBrake(b, i);
        }
    }
}

void* WheelRays::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    ClosestRay cb;
    cb.filter = {PhysicsWorld::defaultRaycastLayers(), false};
    cb.skip = self;
    world->rayTest(from, to, cb);
    // Null tells Bullet that the wheel is off the ground.
    if (!cb.rec) return nullptr;
    result.m_hitPointInWorld = from.lerp(to, cb.m_closestHitFraction);
    result.m_hitNormalInWorld = toBt(cb.normal);
    result.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
}

} // namespace sl
