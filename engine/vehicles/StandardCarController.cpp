/*
 * Turns stored pedal and steering inputs into commands for the WheelVehicle on the same object.
 * Move() only clamps and stores, and physicsStep() reads the stored values at every step, so an
 * input stays in force until it is overwritten.
 */
#include "engine/vehicles/StandardCarController.h"

#include "engine/physics/WheelVehicle.h"

#include <algorithm>
#include <cmath>

namespace sl {

namespace {
float clean(float x, float lo, float hi) { return std::isfinite(x) ? std::clamp(x, lo, hi) : 0.0f; }
} // namespace

void StandardCarController::describe(Describer& d) {
    d.field("maxSteerAngle", maxSteerAngle, {0, 89, "deg"});
    d.field("fullTorqueForce", fullTorqueForce, {0, 1000000, "N"});
    d.field("reverseForce", reverseForce, {0, 1000000, "N"});
    d.field("topSpeed", topSpeed, {0, 1000, "m/s"});
    d.field("brakeShare", brakeShare, {0, 1});
    d.field("steering", steering, {-1, 1});
    d.field("accel", accel, {-1, 1});
    d.field("footBrake", footBrake, {0, 1});
    d.field("handBrake", handBrake, {0, 1});
}

void StandardCarController::Move(float steeringIn, float accelIn, float footBrakeIn, float handBrakeIn) {
    steering = clean(steeringIn, -1, 1);
    accel = clean(accelIn, 0, 1);
    footBrake = clean(footBrakeIn, -1, 0);
    handBrake = clean(handBrakeIn, 0, 1);
}

float StandardCarController::CurrentSpeed() const {
    const WheelVehicle* w = getComponent<WheelVehicle>();
    return w ? w->forwardSpeed() : 0.0f;
}

void StandardCarController::physicsStep() {
    WheelVehicle* w = getComponent<WheelVehicle>();
    if (!w) return;
    const float v = w->forwardSpeed();
    float force = 0.0f, brakeIn = 0.0f;
    if (accel > 0.0f && v < topSpeed) force = accel * fullTorqueForce;
    if (footBrake < 0.0f) {
        // Above 0.5 m/s the pedal brakes; otherwise it replaces any accel force with reverse
        // drive, so -0.5 with reverseForce 4000 gives -2000 N.
        if (v > 0.5f) brakeIn = -footBrake * brakeShare;
        else if (v > -topSpeed / 3.0f) force = footBrake * reverseForce;
    }
    // The size of the force goes into maxMotorForce and its sign into throttle.
    w->maxMotorForce = std::max(1.0f, std::abs(force));
    w->throttle = force > 0.0f ? 1.0f : force < 0.0f ? -1.0f : 0.0f;
    w->brake = std::clamp(brakeIn, 0.0f, 1.0f);
    w->handBrake = handBrake > 0.5f;
    // Rescales to the wheels' own lock: full steering at 30 degrees on wheels with a 45 degree
    // lock gives 0.67.
    const float maxSteer = std::max(1.0f, w->maxSteerAngle);
    w->steering = std::clamp(steering * maxSteerAngle / maxSteer, -1.0f, 1.0f);
}

} // namespace sl
