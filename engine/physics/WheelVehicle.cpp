/*
 * Registers a car with the physics world while enabled, and reads its wheel state back from the
 * Bullet vehicle in mRec. The queries can be called at any time: until that vehicle exists they
 * return zero, false or the object's own pose. The ones taking an index compare it with
 * wheelCount(), which is 0 while inactive, so that one test also guards the use of mRec.
 */
#include "engine/physics/WheelVehicle.h"

#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace sl {

void WheelVehicle::describe(Describer& d) {
    d.field("wheelPositions", wheelPositions);
    d.field("wheelRadius", wheelRadius);
    d.field("suspensionRestLength", suspensionRestLength);
    d.field("suspensionStiffness", suspensionStiffness);
    d.field("dampingCompression", dampingCompression);
    d.field("dampingRelaxation", dampingRelaxation);
    d.field("frictionSlip", frictionSlip);
    d.field("rollInfluence", rollInfluence);
    d.field("maxMotorForce", maxMotorForce);
    d.field("maxBrakeForce", maxBrakeForce);
    d.field("maxSteerAngle", maxSteerAngle);
    d.field("frontWheelDrive", frontWheelDrive);
    d.field("throttle", throttle);
    d.field("steering", steering);
    d.field("brake", brake);
    d.field("handBrake", handBrake);
}

void WheelVehicle::onEnable() { scene().system<PhysicsWorld>().addVehicle(*this); }

void WheelVehicle::onDisable() {
    // The lookup can come back null, in which case there is nothing to unregister from.
    if (auto* w = scene().findSystem<PhysicsWorld>()) w->removeVehicle(*this);
}

bool WheelVehicle::isActive() const { return mRec && mRec->bt; }

// Bullet reports km/h; 36 km/h becomes 10 m/s.
float WheelVehicle::forwardSpeed() const { return isActive() ? mRec->bt->getCurrentSpeedKmHour() / 3.6f : 0.0f; }

int WheelVehicle::wheelCount() const { return isActive() ? mRec->bt->getNumWheels() : 0; }

bool WheelVehicle::wheelGrounded(int i) const {
    return i >= 0 && i < wheelCount() && mRec->bt->getWheelInfo(i).m_raycastInfo.m_isInContact;
}

float WheelVehicle::wheelRpm(int i) const {
    if (i < 0 || i >= wheelCount()) return 0;
    // Radians per step, to radians per second, to turns per minute: 0.5 rad in a 0.02 s step is 25
    // rad/s, about 239 rpm.
    const btWheelInfo& w = mRec->bt->getWheelInfo(i);
    // deltaRotation is the turn over the last step, radians.
    return w.m_deltaRotation / mRec->lastDt * 60.0f / 6.2831853f;
}

glm::vec3 WheelVehicle::wheelPosition(int i) const {
    if (i < 0 || i >= wheelCount()) return transform().position();
    return toGlm(mRec->bt->getWheelInfo(i).m_worldTransform.getOrigin());
}

glm::quat WheelVehicle::wheelRotation(int i) const {
    if (i < 0 || i >= wheelCount()) return transform().rotation();
    return toGlm(mRec->bt->getWheelInfo(i).m_worldTransform.getRotation());
}

} // namespace sl
