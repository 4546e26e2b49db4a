/*
 * Checks a car's wheel layout and reports the state of its wheels from a Bullet ray-cast vehicle.
 * Enabling and disabling register the component with PhysicsWorld, and the getters read through
 * mRec. They all rest on isActive: without a built vehicle wheelCount is 0, so every index is out
 * of range and the getters return their fallbacks without touching mRec.
 */
#include "engine/physics/WheelVehicle.h"

#include "engine/physics/BoxCollider.h"

#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace sl {

void WheelVehicle::describe(Describer& d) {
    d.field("wheelPositions", wheelPositions, {-100, 100, "m"});
    d.field("wheelRadius", wheelRadius, {0.05, 10, "m"});
    d.field("suspensionRestLength", suspensionRestLength, {0, 10, "m"});
    d.field("suspensionStiffness", suspensionStiffness, {0, 1000});
    d.field("dampingCompression", dampingCompression, {0, 100});
    d.field("dampingRelaxation", dampingRelaxation, {0, 100});
    d.field("frictionSlip", frictionSlip, {0, 100});
    d.field("rollInfluence", rollInfluence, {0, 1});
    d.field("maxMotorForce", maxMotorForce, {0, 1000000, "N"});
    d.field("maxBrakeForce", maxBrakeForce, {0, 1000000, "N"});
    d.field("maxSteerAngle", maxSteerAngle, {0, 89, "deg"});
    d.field("frontWheelDrive", frontWheelDrive);
    d.field("throttle", throttle, {-1, 1});
    d.field("steering", steering, {-1, 1});
    d.field("brake", brake, {0, 1});
    d.field("handBrake", handBrake);
}

namespace {
std::string vec3Text(const glm::vec3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", double(v.x), double(v.y), double(v.z));
    return buf;
}
} // namespace

bool WheelVehicle::checkData(std::string& field, std::string& why) const {
    if (wheelPositions.empty()) {
        field = "wheelPositions";
        why = "a car needs at least one wheel";
        return false;
    }
    std::vector<BoxCollider*> boxes;
    object().getComponents<BoxCollider>(boxes);
    // Starts inside out, so the first solid box sets both corners. If no box counts, lo.x stays
    // above hi.x, which the test after the loop detects.
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const BoxCollider* b : boxes) {
        // Triggers are not part of the solid body, so they do not widen the bounds.
        if (b->isTrigger) continue;
        // The bounds are one box around all solid boxes, so a wheel in a gap between two of them
        // passes. The absolute size keeps a negative one from swapping the corners.
        lo = glm::min(lo, b->center - glm::abs(b->size) * 0.5f);
        hi = glm::max(hi, b->center + glm::abs(b->size) * 0.5f);
    }
    if (lo.x > hi.x) return true; // no box body to hold the wheels against
    // A negative radius must not shrink the allowed space.
    const float r = std::max(0.0f, wheelRadius);
    for (std::size_t i = 0; i < wheelPositions.size(); ++i) {
        const glm::vec3 p = wheelPositions[i];
        // A box 2 m wide centred on 0 with radius 0.35 allows x from -1.35 to 1.35. A NaN
        // coordinate fails these comparisons and counts as outside.
        const bool inside = p.x >= lo.x - r && p.x <= hi.x + r && p.y >= lo.y - r && p.y <= hi.y + r && p.z >= lo.z - r &&
                            p.z <= hi.z + r;
        if (!inside) {
            // Names the exact element, such as wheelPositions[2], counting from 0.
            field = "wheelPositions[" + std::to_string(i) + "]";
            why = "wheel " + std::to_string(i) + " at " + vec3Text(p) + " lies outside the car's body " + vec3Text(lo) + " .. " +
                  vec3Text(hi);
            return false;
        }
    }
    return true;
}

void WheelVehicle::onEnable() { scene().system<PhysicsWorld>().addVehicle(*this); }

void WheelVehicle::onDisable() {
    if (auto* w = scene().findSystem<PhysicsWorld>()) w->removeVehicle(*this);
}

bool WheelVehicle::isActive() const { return mRec && mRec->bt; }

// Bullet reports km/h: 36 becomes 10 m/s.
float WheelVehicle::forwardSpeed() const { return isActive() ? mRec->bt->getCurrentSpeedKmHour() / 3.6f : 0.0f; }

int WheelVehicle::wheelCount() const { return isActive() ? mRec->bt->getNumWheels() : 0; }

bool WheelVehicle::wheelGrounded(int i) const {
    // The range test must come first: it also guards mRec, which may be null.
    return i >= 0 && i < wheelCount() && mRec->bt->getWheelInfo(i).m_raycastInfo.m_isInContact;
}

float WheelVehicle::wheelRpm(int i) const {
    if (i < 0 || i >= wheelCount()) return 0;
    const btWheelInfo& w = mRec->bt->getWheelInfo(i);
    // deltaRotation is the turn over the last step, radians.
    return w.m_deltaRotation / mRec->lastDt * 60.0f / 6.2831853f;
}

float WheelVehicle::wheelGrip(int i) const {
    if (!wheelGrounded(i)) return 1.0f;
    const float g = mRec->bt->getWheelInfo(i).m_skidInfo;
    // A non-finite value counts as full grip, so callers get a number from 0 to 1.
    return std::isfinite(g) ? std::clamp(g, 0.0f, 1.0f) : 1.0f;
}

glm::vec3 WheelVehicle::wheelPosition(int i) const {
    // This also covers a car whose wheels are not built yet.
    if (i < 0 || i >= wheelCount()) return transform().position();
    return toGlm(mRec->bt->getWheelInfo(i).m_worldTransform.getOrigin());
}

glm::quat WheelVehicle::wheelRotation(int i) const {
    if (i < 0 || i >= wheelCount()) return transform().rotation();
    return toGlm(mRec->bt->getWheelInfo(i).m_worldTransform.getRotation());
}

} // namespace sl
