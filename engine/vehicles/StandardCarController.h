#pragma once

#include "engine/scene/Behaviour.h"

namespace sl {

// A plain car controller for cars driven by their own input script: Move() sets steering,
// throttle, foot brake and hand brake, which drive the WheelVehicle on the same object at the
// next physics steps. No gearbox: a single torque up to topSpeed, the foot brake brakes while
// rolling forwards and reverses once the car stands.
class StandardCarController : public Behaviour {
    SL_COMPONENT(StandardCarController)
public:
    float maxSteerAngle = 30.0f;   // degrees
    float fullTorqueForce = 9000.0f; // newtons at full throttle
    float reverseForce = 4000.0f;    // newtons at full reverse
    float topSpeed = 40.0f;          // m/s forwards; reverse is a third of it
    float brakeShare = 1.0f;         // share of the WheelVehicle's brake at full foot brake

    // The last inputs, clamped: steering -1..1, accel 0..1, footBrake -1..0, handBrake 0..1.
    float steering = 0.0f;
    float accel = 0.0f;
    float footBrake = 0.0f;
    float handBrake = 0.0f;

    void describe(Describer& d) override;
    // Inputs outside their range are clamped; non-finite ones read as 0.
    void Move(float steeringIn, float accelIn, float footBrakeIn, float handBrakeIn);
    // Forward speed, m/s.
    float CurrentSpeed() const;

protected:
    void physicsStep() override;
};

} // namespace sl
