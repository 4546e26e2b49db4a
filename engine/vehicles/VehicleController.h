#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

#include <string>
#include <vector>

namespace sl {

class AudioSource;
class Collider;
class RigidBody;
class VehicleLamp;
class WheelVehicle;

// Whether the controller reads the keyboard axes itself or takes its inputs from fields that
// on-screen controls write.
enum class VehicleControlMode : int { simple = 1, touch = 2 };

// The gearbox and engine of a car. Distances in metres (scene units), speeds in m/s.
struct CarSetting {
    bool automaticGear = true;
    // Forward gear ratios, first gear first; the gear in use is currentGear (1 = first).
    std::vector<float> gears{3.2f, 2.1f, 1.5f, 1.15f, 0.92f};
    float reverseGear = 4.0f;
    float finalDrive = 10.5f;
    float idleRPM = 900.0f;
    float maxRPM = 7000.0f;        // rev limiter: no drive above it
    float shiftUpRPM = 6200.0f;    // automatic gearbox
    float shiftDownRPM = 2800.0f;
    float shiftTime = 0.25f;       // seconds without drive while a gear changes
    float peakTorque = 300.0f;     // newton metres at peakRPM; the curve falls off either side
    float peakRPM = 4200.0f;
    float boostFactor = 1.5f;      // drive multiplier while boosting
    float boostDrain = 25.0f;      // powerShift per second while the boost is held
    float boostRefill = 10.0f;     // powerShift per second otherwise
    float dragCoefficient = 1.1f;  // air drag force = coefficient x speed^2 (newtons)
    float steerSpeed = 3.0f;       // steering travel per second, full lock = 1
    float highSpeedSteer = 0.4f;   // share of full lock left at 40 m/s and above
    // Water: trigger volumes on the "Water" layer. Depth is measured from the volume's top down
    // to the lowest wheel's bottom. The drive falls off with depth and is gone at stallDepth,
    // where the engine stalls; the water's drag slows the body by waterDrag x speed (m/s^2 per
    // m/s) at stallDepth and deeper, less in shallower water. A car that never meets water
    // drives as if these were not there.
    float stallDepth = 0.6f;       // metres
    float waterDrag = 3.0f;        // 1/s
};

// A wheeled-vehicle controller on a car: engine with a torque curve, gearbox, steering, foot
// and hand brake, boost, lights and sounds, on top of the WheelVehicle and RigidBody of the same
// object. Every physics step it turns its inputs into the WheelVehicle's; every frame it moves
// the wheel models and mixes the engine sounds.
//
// Inputs: in `touch` mode accelFwd / accelBack (-1..1, the throttle is accelFwd when it is not
// 0, else accelBack; negative drives backwards or brakes while rolling forwards), steerAmount
// (-1..1, positive right), brake (hand brake) and shift (boost); in `simple` mode the keyboard
// axes "Vertical" and "Horizontal", the "Jump" axis as hand brake and Left Shift as boost.
// Values outside -1..1 are clamped, non-finite ones read as 0. While activeControl is clear
// the controller zeroes all inputs every physics step and holds the car on its brakes.
class VehicleController : public Behaviour {
    SL_COMPONENT(VehicleController)
public:
    int controlMode = int(VehicleControlMode::touch);
    bool activeControl = false;
    float accelFwd = 0.0f;
    float accelBack = 0.0f;
    float steerAmount = 0.0f;
    bool brake = false;
    bool shift = false;
    bool HeadlightOn = false;

    // Gearbox state: 0 is reverse, 1.. the forward gears.
    int currentGear = 1;
    // Standing still without throttle: the gearbox is idle.
    bool NeutralGear = true;
    CarSetting carSetting;

    // Read-outs, refreshed every physics step.
    float speed = 0.0f;     // display speed: body speed in m/s x 2.7
    float motorRPM = 0.0f;  // engine revolutions per minute
    float powerShift = 100.0f; // boost reserve, 0..100
    float throttle = 0.0f;  // the throttle applied at the last step, -1..1
    float steer = 0.0f;     // the eased steering at the last step, -1..1
    bool engineOn = false;  // TurnOn() was called more recently than TurnOff()
    float waterDepth = 0.0f; // metres of water over the lowest wheel's bottom, 0 when dry
    bool stalled = false;   // drowned in deep water: no drive until the car is out of it

    std::vector<Handle<VehicleLamp>> headLights;
    std::vector<Handle<VehicleLamp>> brakeLights;
    // Looping engine sounds (idle, low revs, high revs) and the tyre squeal.
    Handle<AudioSource> idleSound;
    Handle<AudioSource> lowSound;
    Handle<AudioSource> highSound;
    Handle<AudioSource> skidSound;
    // One model per wheel, in the WheelVehicle's wheel order; placed at the wheels every frame.
    std::vector<Handle<SceneObject>> wheelModels;

    void describe(Describer& d) override;
    bool checkData(std::string& field, std::string& why) const override;

    void headOn();
    void headOff();
    void TurnOn();
    void TurnOff();
    // Manual gearbox: one gear up or down (down from first is reverse).
    void ShiftUp();
    void ShiftDown();

    // Engine torque at `rpm` as a share of peakTorque, 0..1.
    float torqueCurve(float rpm) const;
    // The ratio of the gear in use (reverse for gear 0), times the final drive.
    float totalRatio() const;

protected:
    void physicsStep() override;
    void lateUpdate() override;
    // Any collider of the car meeting a trigger on the "Water" layer.
    void onTriggerEnter(Component& other) override;
    void onTriggerExit(Component& other) override;

private:
    void readInputs(float& throttleIn, float& steerIn, bool& handBrake, bool& boost) const;
    void mixSounds();
    // Depth of the deepest water volume the car is in (0 when none), metres.
    float measureWater(const WheelVehicle& wheels);
    float mShiftTimer = 0.0f;
    // One entry per begun contact with a water volume (a volume met by two of the car's
    // colliders is here twice); destroyed volumes read absent and are dropped.
    std::vector<Handle<Collider>> mWater;
};

} // namespace sl
