/*
 * Simulates a car's engine, gearbox, steering, boost and water stalling on top of a WheelVehicle
 * and a RigidBody. Each physics step reads the inputs, picks a gear, derives engine speed from
 * wheel speed, turns torque into a drive force and writes throttle, brake and steering to the
 * wheels. Trigger callbacks keep the list of water colliders that the step measures depth against.
 * The step leaves motorRPM and speed behind, from which lateUpdate() mixes the sounds after it has
 * posed the wheel models. Gear 0 is reverse and gears count from 1 forwards.
 */
#include "engine/vehicles/VehicleController.h"

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelVehicle.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scene.h"
#include "engine/vehicles/VehicleLamp.h"

#include <algorithm>
#include <cmath>

namespace sl {

namespace {

constexpr float kTwoPi = 6.2831853f;
// The display speed is the body's speed times this.
constexpr float kDisplaySpeed = 2.7f;
// Speed below which a car counts as standing, m/s.
constexpr float kStanding = 0.5f;
// Forward speed above which a backward throttle brakes instead of engaging reverse, m/s.
constexpr float kReverseEngage = 1.0f;
// Brake share that the engine drags with while coasting in gear.
constexpr float kEngineBraking = 0.04f;

// std::clamp lets NaN through, so non-finite input is turned into 0 before it can reach the
// forces.
float clean(float x) { return std::isfinite(x) ? std::clamp(x, -1.0f, 1.0f) : 0.0f; }


} // namespace

void VehicleController::describe(Describer& d) {
    d.field("controlMode", controlMode, {1, 2});
    d.field("activeControl", activeControl);
    d.field("accelFwd", accelFwd, {0, 1});
    d.field("accelBack", accelBack, {0, 1});
    d.field("steerAmount", steerAmount, {-1, 1});
    d.field("brake", brake);
    d.field("shift", shift);
    d.field("HeadlightOn", HeadlightOn);
    d.field("currentGear", currentGear, {-1, 32});
    d.field("NeutralGear", NeutralGear);
    // The gearbox and engine settings (carSetting).
    d.field("automaticGear", carSetting.automaticGear);
    // The lower bound of 0.01 on the ratios agrees with checkData(), which rejects a ratio of 0.
    d.field("gears", carSetting.gears, {0.01, 100});
    d.field("reverseGear", carSetting.reverseGear, {0.01, 100});
    d.field("finalDrive", carSetting.finalDrive, {0.01, 100});
    d.field("idleRPM", carSetting.idleRPM, {0, 100000, "rpm"});
    d.field("maxRPM", carSetting.maxRPM, {1, 100000, "rpm"});
    d.field("shiftUpRPM", carSetting.shiftUpRPM, {0, 100000, "rpm"});
    d.field("shiftDownRPM", carSetting.shiftDownRPM, {0, 100000, "rpm"});
    d.field("shiftTime", carSetting.shiftTime, {0, 10, "s"});
    d.field("peakTorque", carSetting.peakTorque, {0, 100000, "N m"});
    d.field("peakRPM", carSetting.peakRPM, {1, 100000, "rpm"});
    d.field("boostFactor", carSetting.boostFactor, {0, 100});
    d.field("boostDrain", carSetting.boostDrain, {0, 10000, "1/s"});
    d.field("boostRefill", carSetting.boostRefill, {0, 10000, "1/s"});
    d.field("dragCoefficient", carSetting.dragCoefficient, {0, 1000});
    d.field("steerSpeed", carSetting.steerSpeed, {0, 1000, "1/s"});
    d.field("highSpeedSteer", carSetting.highSpeedSteer, {0, 1});
    d.field("stallDepth", carSetting.stallDepth, {0.01, 100, "m"});
    d.field("waterDrag", carSetting.waterDrag, {0, 100, "1/s"});
    d.field("speed", speed, {-100000, 100000});
    d.field("motorRPM", motorRPM, {0, 1000000, "rpm"});
    d.field("powerShift", powerShift, {0, 100});
    d.field("throttle", throttle, {-1, 1});
    d.field("steer", steer, {-1, 1});
    d.field("engineOn", engineOn);
    d.field("waterDepth", waterDepth, {0, 1000, "m"});
    d.field("stalled", stalled);
    d.field("headLights", headLights);
    d.field("brakeLights", brakeLights);
    d.field("idleSound", idleSound);
    d.field("lowSound", lowSound);
    d.field("highSound", highSound);
    d.field("skidSound", skidSound);
    d.field("wheelModels", wheelModels);
    d.op("headOn", [this] { headOn(); });
    d.op("headOff", [this] { headOff(); });
    d.op("TurnOn", [this] { TurnOn(); });
    d.op("TurnOff", [this] { TurnOff(); });
    d.op("ShiftUp", [this] { ShiftUp(); });
    d.op("ShiftDown", [this] { ShiftDown(); });
}

// Reports the first broken rule through field and why, and leaves both untouched when it returns
// true. physicsStep() relies on these rules: its clamps between idleRPM and maxRPM need the bounds
// in that order.
bool VehicleController::checkData(std::string& field, std::string& why) const {
    const CarSetting& s = carSetting;
    bool gearsOk = !s.gears.empty() && s.reverseGear > 0.0f && s.finalDrive > 0.0f;
    for (float g : s.gears) gearsOk = gearsOk && std::isfinite(g) && g > 0.0f;
    if (!gearsOk) {
        field = "gears";
        why = "a car needs at least one forward gear, and every ratio (reverse and final drive too) above 0";
        return false;
    }
    // Written as a negated condition so that a NaN in either value fails the check as well.
    if (!(s.maxRPM > s.idleRPM && s.idleRPM >= 0.0f)) {
        field = "maxRPM";
        why = "maxRPM must be above idleRPM";
        return false;
    }
    return true;
}

// Brake lamps are lit along with the headlights, at 1 against 8; headOff() puts both sets out.
void VehicleController::headOn() {
    HeadlightOn = true;
    for (auto& h : headLights)
        if (VehicleLamp* l = h.get()) l->setIntensity(8.0f);
    for (auto& h : brakeLights)
        if (VehicleLamp* l = h.get()) l->setIntensity(1.0f);
}

void VehicleController::headOff() {
    HeadlightOn = false;
    for (auto& h : headLights)
        if (VehicleLamp* l = h.get()) l->setIntensity(0.0f);
    for (auto& h : brakeLights)
        if (VehicleLamp* l = h.get()) l->setIntensity(0.0f);
}

void VehicleController::TurnOn() {
    engineOn = true;
    for (auto* h : {&idleSound, &lowSound, &highSound})
        if (AudioSource* a = h->get()) {
            a->loop = true;
            a->play();
        }
    // Sets volume and pitch from the current motorRPM at once instead of waiting for the next
    // lateUpdate().
    mixSounds();
}

void VehicleController::TurnOff() {
    engineOn = false;
    for (auto* h : {&idleSound, &lowSound, &highSound})
        if (AudioSource* a = h->get()) a->stop();
}

// The top gear equals the number of forward ratios, so with five gears it stops at 5. A shift
// starts mShiftTimer, and physicsStep() gives no drive force until it has run out.
void VehicleController::ShiftUp() {
    if (currentGear < int(carSetting.gears.size())) {
        ++currentGear;
        mShiftTimer = carSetting.shiftTime;
    }
}

// Can go from first into reverse (0), which the automatic gearbox does not do by itself. Forward
// throttle selects first again unless the car is rolling backwards faster than kReverseEngage.
void VehicleController::ShiftDown() {
    if (currentGear > 0) {
        --currentGear;
        mShiftTimer = carSetting.shiftTime;
    }
}

// Returns the share of peakTorque available at rpm: a straight rise from 0.55 at 0 rpm to 1 at the
// peak, then a quadratic fall to 0.65 at maxRPM. With a peak at 4000 and maxRPM 6000, 2000 rpm
// gives 0.775 and 5000 rpm gives 0.9125.
float VehicleController::torqueCurve(float rpm) const {
    const CarSetting& s = carSetting;
    if (!std::isfinite(rpm)) return 0.0f;
    // A peakRPM above maxRPM is treated as maxRPM; the inner max keeps the clamp bounds in order.
    const float peak = std::clamp(s.peakRPM, 1.0f, std::max(1.0f, s.maxRPM));
    if (rpm <= peak) return std::clamp(0.55f + 0.45f * rpm / peak, 0.0f, 1.0f);
    const float over = (rpm - peak) / std::max(1.0f, s.maxRPM - peak);
    return std::clamp(1.0f - 0.35f * over * over, 0.0f, 1.0f);
}

float VehicleController::totalRatio() const {
    const CarSetting& s = carSetting;
    if (s.gears.empty()) return 0.0f;
    // Forward gears are stored from index 0, hence the minus 1. Gear 2 of {3.5, 2.0} with a final
    // drive of 4 gives 8.
    const float g = currentGear <= 0 ? s.reverseGear
                                     : s.gears[std::size_t(std::min(currentGear, int(s.gears.size())) - 1)];
    return std::max(0.0f, g) * std::max(0.0f, s.finalDrive);
}

// Simple mode reads the player's input devices directly; otherwise the values come from the public
// fields that other code sets.
void VehicleController::readInputs(float& throttleIn, float& steerIn, bool& handBrake, bool& boost) const {
    if (controlMode == int(VehicleControlMode::simple)) {
        throttleIn = clean(Input::getAxis(Input::kVertical));
        steerIn = clean(Input::getAxis(Input::kHorizontal));
        handBrake = Input::getAxis(Input::kJump) > 0.5f;
        boost = Input::getKey(Key::LeftShift);
        return;
    }
    const float fwd = clean(accelFwd);
    // accelFwd wins whenever it is non-zero, and accelBack is read only when it is 0.
    throttleIn = fwd != 0.0f ? fwd : clean(accelBack);
    steerIn = clean(steerAmount);
    handBrake = brake;
    boost = shift;
}

namespace {
// Water is a trigger collider on the layer named "Water". The callbacks below may static_cast to
// Collider only because the dynamic_cast here has succeeded.
bool isWater(const Component& c) {
    const Collider* col = dynamic_cast<const Collider*>(&c);
    return col && col->isTrigger && c.object().layer() == Layers::nameToLayer("Water");
}
} // namespace

void VehicleController::onTriggerEnter(Component& other) {
    if (isWater(other)) mWater.emplace_back(static_cast<Collider*>(&other));
}

void VehicleController::onTriggerExit(Component& other) {
    if (!isWater(other)) return;
    const Collider* col = static_cast<const Collider*>(&other);
    // Removes one entry per exit, matching the one that each enter added.
    for (auto it = mWater.begin(); it != mWater.end(); ++it)
        if (it->get() == col) {
            mWater.erase(it);
            return;
        }
}

// Depth runs from the lowest point of the lowest wheel up to the highest top among the water
// bounds. With a surface at 1.0, a wheel centre at 0.7 and a radius of 0.3, it is 0.6.
float VehicleController::measureWater(const WheelVehicle& wheels) {
    // Drops colliders that have gone away while the car was inside them, so they stop counting as
    // water.
    std::erase_if(mWater, [](const Handle<Collider>& h) { return !h.get(); });
    if (mWater.empty() || wheels.wheelCount() == 0) return 0.0f;
    float bottom = wheels.wheelPosition(0).y;
    for (int i = 1; i < wheels.wheelCount(); ++i) bottom = std::min(bottom, wheels.wheelPosition(i).y);
    bottom -= wheels.wheelRadius;
    float depth = 0.0f;
    for (const auto& h : mWater)
        if (const Collider* c = h.get()) depth = std::max(depth, c->bounds().max().y - bottom);
    return std::isfinite(depth) ? std::max(0.0f, depth) : 0.0f;
}

void VehicleController::physicsStep() {
    WheelVehicle* wheels = getComponent<WheelVehicle>();
    RigidBody* body = getComponent<RigidBody>();
    if (!wheels || !body) return;
    const CarSetting& s = carSetting;
    const float dt = scene().time().deltaTime();

    float in = 0.0f, steerIn = 0.0f;
    bool handBrake = false, boost = false;
    if (activeControl) {
        readInputs(in, steerIn, handBrake, boost);
    } else {
        // Clears the script inputs of a car nobody controls, so old values do not move it when
        // control returns.
        accelFwd = accelBack = steerAmount = 0.0f;
        brake = shift = false;
    }

    const int top = int(s.gears.size());
    // Must come before the gear is used, since currentGear is a described field and can hold a
    // value outside the gearbox.
    currentGear = std::clamp(currentGear, 0, std::max(0, top));
    const float v = wheels->forwardSpeed();
    const float radius = std::max(0.01f, wheels->wheelRadius);

    // Forward throttle in reverse (or backward throttle going forwards) brakes until the car
    // is nearly standing, then selects the gear for the wanted direction.
    float drive = 0.0f, footBrake = 0.0f;
    if (in > 0.0f) {
        if (currentGear == 0) {
            if (v < -kReverseEngage) footBrake = in;
            else currentGear = std::min(1, top);
        }
        // Tests the gear again because it may just have changed: at -3 m/s in reverse, full
        // throttle only brakes, while at -0.8 m/s it selects first and drives in the same step.
        // This change starts no shift timer.
        if (currentGear >= 1) drive = in;
    } else if (in < 0.0f) {
        if (currentGear >= 1) {
            if (v > kReverseEngage) footBrake = -in;
            else currentGear = 0;
        }
        if (currentGear == 0) drive = in;
    }

    // Only a flag: currentGear keeps its value, while the engine revs freely and engine braking is
    // left off.
    NeutralGear = std::abs(v) < kStanding && in == 0.0f;
    if (mShiftTimer > 0.0f) mShiftTimer = std::max(0.0f, mShiftTimer - dt);

    // Metres per second over the wheel's circumference, times 60. At 10 m/s with a 0.35 m radius
    // this is about 273 rpm, or about 2180 at the engine with a total ratio of 8.
    const float wheelRpm = std::abs(v) / (kTwoPi * radius) * 60.0f;
    float engineFromWheels = wheelRpm * totalRatio();
    if (s.automaticGear && currentGear >= 1 && mShiftTimer <= 0.0f) {
        // Shifts at most one gear per step. Going from ratio 3.5 to 2.0 at 6000 rpm drops the
        // engine to about 3430, so shiftDownRPM has to lie below that or the box shifts straight
        // back.
        if (engineFromWheels > s.shiftUpRPM && currentGear < top) {
            ++currentGear;
            mShiftTimer = s.shiftTime;
        } else if (engineFromWheels < s.shiftDownRPM && currentGear > 1) {
            --currentGear;
            mShiftTimer = s.shiftTime;
        }
        // The ratio may have changed, and the rev limit and torque below must use the new one.
        engineFromWheels = wheelRpm * totalRatio();
    }

    bool grounded = false;
    for (int i = 0; i < wheels->wheelCount(); ++i) grounded = grounded || wheels->wheelGrounded(i);

    // Engine speed: held by the wheels while in gear on the road, revving freely otherwise.
    const float freeRev = s.idleRPM + std::abs(in) * (s.maxRPM - s.idleRPM) * 0.8f;
    // With idle 800 and maxRPM 6000, full throttle revs freely to 4960.
    const bool declutched = NeutralGear || mShiftTimer > 0.0f || !grounded || handBrake;
    const float rpmTarget = declutched ? freeRev : std::max(s.idleRPM, engineFromWheels);
    if (!std::isfinite(motorRPM)) motorRPM = s.idleRPM;
    // Closes a fixed share of the gap per step, 20% at a dt of 0.02; the min prevents overshoot
    // when dt exceeds 0.1.
    motorRPM += (rpmTarget - motorRPM) * std::min(1.0f, dt * 10.0f);
    motorRPM = std::clamp(motorRPM, 0.0f, s.maxRPM);

    float force = 0.0f;
    // Uses the speed forced by the wheels, not the smoothed motorRPM, so the drive cuts out as
    // soon as the road speed reaches maxRPM in this gear.
    if (drive != 0.0f && mShiftTimer <= 0.0f && !handBrake && engineFromWheels < s.maxRPM) {
        const float rpm = std::clamp(engineFromWheels, s.idleRPM, s.maxRPM);
        // Torque times ratio over wheel radius gives newtons: 200 N m at the peak, ratio 8 and
        // radius 0.35 make about 4570 N.
        force = drive * s.peakTorque * torqueCurve(rpm) * totalRatio() / radius;
        if (boost && drive > 0.0f && powerShift > 0.0f) force *= std::max(1.0f, s.boostFactor);
    }
    // Water takes the drive away with depth; at stallDepth the engine drowns and stays dead
    // until the car is out of the water again.
    waterDepth = measureWater(*wheels);
    const float submerged = std::clamp(waterDepth / std::max(0.01f, s.stallDepth), 0.0f, 1.0f);
    // Stalling and recovery use different limits so that the engine does not flicker on and off at
    // the edge: it dies at full stallDepth and comes back only at depth 0, restarting only for a
    // controlled car.
    if (submerged >= 1.0f && !stalled) {
        stalled = true;
        TurnOff();
    } else if (waterDepth <= 0.0f && stalled) {
        stalled = false;
        if (activeControl) TurnOn();
    }
    if (stalled) force = 0.0f;
    else force *= 1.0f - submerged;
    // Has to follow the easing above, which would otherwise pull a dead engine back towards idle.
    if (stalled) motorRPM = 0.0f;

    // Holding boost drains the charge even when no drive force uses it; a drain of 50 per second
    // empties a full 100 in two seconds.
    if (boost) powerShift -= s.boostDrain * dt;
    else powerShift += s.boostRefill * dt;
    powerShift = std::isfinite(powerShift) ? std::clamp(powerShift, 0.0f, 100.0f) : 100.0f;

    // maxMotorForce carries the size of the force and throttle only its direction, so partial
    // throttle is already contained in the size.
    wheels->maxMotorForce = std::max(1.0f, std::abs(force));
    wheels->throttle = force > 0.0f ? 1.0f : force < 0.0f ? -1.0f : 0.0f;
    // The first match wins: parking, then the foot brake, then engine drag while coasting in a
    // forward gear.
    if (!activeControl) wheels->brake = 1.0f; // parked: held on the brakes
    else if (footBrake > 0.0f) wheels->brake = footBrake;
    else if (drive == 0.0f && currentGear >= 1 && !NeutralGear) wheels->brake = kEngineBraking;
    else wheels->brake = 0.0f;
    wheels->handBrake = handBrake;

    // Steering eases toward the wanted lock; less lock is left at speed.
    const float step = std::max(0.0f, s.steerSpeed) * dt;
    if (!std::isfinite(steer)) steer = 0.0f;
    // Moves by at most step, so a steerSpeed of 3 at a dt of 0.02 changes steer by up to 0.06.
    steer += std::clamp(steerIn - steer, -step, step);
    const float atSpeed = std::min(1.0f, std::abs(v) / 40.0f);
    // The lock shrinks linearly up to 40 m/s and then stays at highSpeedSteer. With 0.4 at 20 m/s,
    // 70% of it is left.
    wheels->steering = steer * (1.0f + (std::clamp(s.highSpeedSteer, 0.0f, 1.0f) - 1.0f) * atSpeed);

    const glm::vec3 vel = body->velocity();
    const float vlen = glm::length(vel);
    // Air drag grows with the square of speed: 30 m/s with a coefficient of 0.4 gives 360 N
    // against the motion.
    if (std::isfinite(vlen) && vlen > 0.01f && s.dragCoefficient > 0.0f) body->addForce(-vel * vlen * s.dragCoefficient);
    // Linear in speed and scaled by mass, so heavy and light cars slow at the same rate.
    if (submerged > 0.0f && std::isfinite(vlen) && s.waterDrag > 0.0f)
        body->addForce(-vel * (s.waterDrag * submerged * body->mass));
    speed = std::isfinite(vlen) ? vlen * kDisplaySpeed : 0.0f;
    throttle = drive;
}

void VehicleController::lateUpdate() {
    if (WheelVehicle* wheels = getComponent<WheelVehicle>(); wheels && wheels->isActive()) {
        // Models pair with wheels by index; surplus entries on either side are ignored.
        const int n = std::min(int(wheelModels.size()), wheels->wheelCount());
        for (int i = 0; i < n; ++i)
            if (SceneObject* m = wheelModels[std::size_t(i)].get())
                m->transform().setPositionAndRotation(wheels->wheelPosition(i), wheels->wheelRotation(i));
    }
    mixSounds();
}

void VehicleController::mixSounds() {
    const CarSetting& s = carSetting;
    // Engine speed as a fraction, 0 at idle and 1 at maxRPM, which drives all three engine loops.
    const float f = std::clamp((motorRPM - s.idleRPM) / std::max(1.0f, s.maxRPM - s.idleRPM), 0.0f, 1.0f);
    // Eases from 0 at a to 1 at b with flat ends; a and b must differ because of the division.
    auto smooth = [](float a, float b, float x) {
        const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
        return t * t * (3.0f - 2.0f * t);
    };
    if (AudioSource* a = idleSound.get()) {
        a->volume = 0.6f * (1.0f - smooth(0.0f, 0.3f, f));
        a->pitch = 0.8f + f;
    }
    if (AudioSource* a = lowSound.get()) {
        // Fades in as the idle loop fades out and fades out as the high loop rises; between 0.3
        // and 0.55 it plays at its full 0.7.
        a->volume = 0.7f * smooth(0.05f, 0.3f, f) * (1.0f - smooth(0.55f, 0.85f, f));
        a->pitch = 0.9f + f * 1.3f;
    }
    if (AudioSource* a = highSound.get()) {
        a->volume = 0.8f * smooth(0.5f, 0.85f, f);
        a->pitch = 1.1f + f * 1.2f;
    }
    // Tyres squeal while a wheel on the road slides at speed.
    float grip = 1.0f;
    if (WheelVehicle* wheels = getComponent<WheelVehicle>())
        for (int i = 0; i < wheels->wheelCount(); ++i) grip = std::min(grip, wheels->wheelGrip(i));
    if (AudioSource* a = skidSound.get()) {
        // Compares the display speed, so the limit of 8 is about 3 m/s.
        const bool skidding = grip < 0.6f && speed > 8.0f;
        if (skidding) {
            a->loop = true;
            // Gets louder as grip falls: 0.4 gives 0.5, and full volume is reached at 0.2. The
            // floor of 0.2 keeps a slight slide audible.
            a->volume = std::clamp((0.6f - grip) * 2.5f, 0.2f, 1.0f);
            a->play();
        } else {
            a->stop();
        }
    }
}

} // namespace sl
