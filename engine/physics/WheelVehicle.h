#pragma once

#include "engine/scene/Component.h"

#include <vector>

namespace sl {

struct VehicleRec;

// Ray-cast wheels for the RigidBody on the same object (the car's chassis). Each wheel hangs
// from its connection point (object space, metres) along -y on a spring; the wheels with
// positive z steer, and all wheels (or the front ones) drive. The driving inputs are applied
// every physics step; whoever drives the car writes them each frame.
class WheelVehicle : public Component {
    SL_COMPONENT(WheelVehicle)
public:
    std::vector<glm::vec3> wheelPositions; // connection points, object space
    float wheelRadius = 0.35f;             // metres
    float suspensionRestLength = 0.3f;     // metres
    float suspensionStiffness = 30.0f;     // per unit chassis mass
    float dampingCompression = 4.4f;
    float dampingRelaxation = 2.3f;
    float frictionSlip = 2.5f;             // tyre grip; higher holds better
    float rollInfluence = 0.1f;            // 0..1, less rolls less
    float maxMotorForce = 4000.0f;         // newtons at full throttle, shared by the driven wheels
    float maxBrakeForce = 150.0f;          // per wheel at full brake
    float maxSteerAngle = 35.0f;           // degrees
    bool frontWheelDrive = false;          // else every wheel drives

    // Inputs, read at each physics step.
    float throttle = 0;    // -1..1, negative drives backwards
    float steering = 0;    // -1..1, positive turns right
    float brake = 0;       // 0..1 foot brake on every wheel
    bool handBrake = false; // full brake on the rear wheels

    void describe(Describer& d) override;
    // Loaded data needs at least one wheel, each hanging from a point inside the box colliders
    // of this object (or at most a wheel's radius outside them).
    bool checkData(std::string& field, std::string& why) const override;

    // Signed speed along the car's forward axis, m/s.
    float forwardSpeed() const;
    int wheelCount() const;
    bool wheelGrounded(int i) const;
    // Wheel turning rate in revolutions per minute.
    float wheelRpm(int i) const;
    // Grip of wheel i over the last step: 1 rolls cleanly, towards 0 it slides (skids);
    // 1 for a wheel in the air or out of range.
    float wheelGrip(int i) const;
    // World pose of wheel i (for drawing); the object's pose when out of range.
    glm::vec3 wheelPosition(int i) const;
    glm::quat wheelRotation(int i) const;
    // Whether the wheels are built (the body is in the world).
    bool isActive() const;

    // Engine use.
    VehicleRec* physicsRecord() const { return mRec; }
    void setPhysicsRecord(VehicleRec* r) { mRec = r; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    VehicleRec* mRec = nullptr;
};

} // namespace sl
