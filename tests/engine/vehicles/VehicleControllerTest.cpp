#include "CarFixture.h"

#include "engine/vehicles/StandardCarController.h"
#include "engine/vehicles/VehicleLamp.h"

#include <cmath>
#include <cstdio>

using namespace sltest;

namespace {

// Records what the controller asks of a lamp.
struct ProbeLamp : VehicleLamp {
    SL_COMPONENT(ProbeLamp)
public:
    float intensity = -1.0f;
    void setIntensity(float value) override { intensity = value; }
};

} // namespace

TEST_F(CarFixture, ThrottleComesFromAccelBackWhenForwardIsReleasedAndInputsAreClamped) {
    ctrl->activeControl = true;
    struct Case {
        float fwd, back, wantThrottle;
    };
    // From a standstill: forward wins when it is not 0, else the backward pedal (reverse).
    const Case cases[] = {{1, 0, 1}, {0, -1, -1}, {0.5f, -1, 0.5f}, {0, 0, 0}, {5, 0, 1}, {0, -9, -1}, {NAN, -0.5f, -0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fwd << " / " << c.back);
        ctrl->accelFwd = c.fwd;
        ctrl->accelBack = c.back;
        frames(1);
        EXPECT_FLOAT_EQ(ctrl->throttle, c.wantThrottle);
        ctrl->accelFwd = ctrl->accelBack = 0;
        wheels->setEnabled(true);
        body->setVelocity({0, 0, 0});
        frames(30);
    }
    ctrl->steerAmount = -7;
    frames(50);
    EXPECT_FLOAT_EQ(ctrl->steer, -1.0f); // eased to full lock, never past it
    ctrl->steerAmount = INFINITY;
    frames(50);
    EXPECT_FLOAT_EQ(ctrl->steer, 0.0f);
}

TEST_F(CarFixture, CoastsAtZeroZeroAndHoldsStillWithoutADriver) {
    ctrl->activeControl = true;
    ctrl->accelFwd = 1;
    frames(250);
    const float v0 = forward();
    ASSERT_GT(v0, 15.0f);
    ctrl->accelFwd = 0;
    frames(50); // one second of coasting: the car rolls on, slowly losing speed
    EXPECT_FLOAT_EQ(ctrl->throttle, 0.0f);
    EXPECT_LT(forward(), v0);
    EXPECT_GT(forward(), v0 * 0.8f);

    // Nobody driving: the inputs are zeroed every step and the car is held on its brakes.
    ctrl->activeControl = false;
    ctrl->accelFwd = 1;
    ctrl->steerAmount = 1;
    ctrl->brake = ctrl->shift = true;
    frames(1);
    EXPECT_EQ(ctrl->accelFwd, 0.0f);
    EXPECT_EQ(ctrl->steerAmount, 0.0f);
    EXPECT_FALSE(ctrl->brake);
    EXPECT_FALSE(ctrl->shift);
    EXPECT_GT(until([&] { return std::abs(forward()) < 0.2f; }, 15), 0.0f);
}

TEST_F(CarFixture, SixtySecondsOfDrivingTurnsBothWaysBrakesReversesAndBoosts) {
    ctrl->activeControl = true;
    bool finite = true;
    auto run = [&](int n) {
        for (int i = 0; i < n; ++i) {
            frames(1);
            const glm::vec3 p = car->transform().position();
            finite = finite && std::isfinite(p.x + p.y + p.z) && std::isfinite(ctrl->speed) && std::isfinite(ctrl->motorRPM) &&
                     std::isfinite(ctrl->powerShift) && std::isfinite(ctrl->steer);
        }
    };
    auto yaw = [&] { return std::atan2(heading().x, heading().z); };
    // Accelerate through the gears.
    ctrl->accelFwd = 1;
    run(400); // 8 s
    EXPECT_GE(ctrl->currentGear, 3);
    EXPECT_GT(ctrl->speed, 80.0f);
    // Right, then left.
    float y0 = yaw();
    ctrl->steerAmount = 1;
    run(100);
    EXPECT_GT(yaw() - y0, 0.3f);
    y0 = yaw();
    ctrl->steerAmount = -1;
    run(150);
    EXPECT_LT(yaw() - y0, -0.3f);
    ctrl->steerAmount = 0;
    run(50);
    // Brake to a stop with the backward pedal, then reverse on it.
    ctrl->accelFwd = 0;
    ctrl->accelBack = -1;
    EXPECT_GT(until([&] { return forward() < 0.5f; }, 15), 0.0f);
    run(150);
    EXPECT_EQ(ctrl->currentGear, 0);
    EXPECT_LT(forward(), -3.0f);
    // Boost: drains while held, refills after.
    ctrl->accelBack = 0;
    ctrl->accelFwd = 1;
    run(100);
    ctrl->shift = true;
    run(100);
    const float drained = ctrl->powerShift;
    EXPECT_LT(drained, 60.0f);
    ctrl->shift = false;
    run(200);
    EXPECT_GT(ctrl->powerShift, drained + 30.0f);
    // Hand brake to a stop.
    ctrl->accelFwd = 0;
    ctrl->brake = true;
    EXPECT_GT(until([&] { return std::abs(forward()) < 0.3f; }, 20), 0.0f);
    ctrl->brake = false;
    // Fill the minute with gentle circles.
    ctrl->accelFwd = 0.6f;
    ctrl->steerAmount = 0.5f;
    const int left = 3000 - int(scene->time().time() / 0.02f);
    if (left > 0) run(left);
    EXPECT_TRUE(finite);
    EXPECT_GT(scene->time().time(), 59.0f);
}

// The figures the closing note quotes: top speed, 0-100 and the stop from 100 (display units).
TEST_F(CarFixture, PerformsLikeASmallCar) {
    ctrl->activeControl = true;
    ctrl->accelFwd = 1;
    const float to100 = until([&] { return ctrl->speed >= 100.0f; }, 30);
    ASSERT_GT(to100, 0.0f);
    frames(2500);
    const float top = ctrl->speed;
    // Back to 100 by coasting, then the backward pedal brakes to a stop.
    ctrl->accelFwd = 0;
    ASSERT_GT(until([&] { return ctrl->speed <= 100.0f; }, 120), 0.0f);
    const glm::vec3 from = car->transform().position();
    ctrl->accelBack = -1;
    const float stopTime = until([&] { return forward() < 0.3f; }, 20);
    const float stopDist = glm::length(car->transform().position() - from);
    std::printf("car: top speed %.1f, 0-100 in %.2f s, 100-0 in %.1f m (%.2f s)\n", top, to100, stopDist, stopTime);
    EXPECT_GT(top, 120.0f);
    EXPECT_LT(top, 170.0f);
    EXPECT_LT(to100, 12.0f);
    EXPECT_GT(to100, 5.0f);
    EXPECT_GT(stopTime, 0.0f);
    EXPECT_LT(stopDist, 90.0f);
}

TEST_F(CarFixture, LightsAndEngineSounds) {
    ProbeLamp& head = scene->createObject("Head", &car->transform()).addComponent<ProbeLamp>();
    ProbeLamp& tail = scene->createObject("Tail", &car->transform()).addComponent<ProbeLamp>();
    ctrl->headLights = {Handle<VehicleLamp>(&head)};
    ctrl->brakeLights = {Handle<VehicleLamp>(&tail)};
    ctrl->headOn();
    EXPECT_TRUE(ctrl->HeadlightOn);
    EXPECT_EQ(head.intensity, 8.0f);
    EXPECT_EQ(tail.intensity, 1.0f);
    ctrl->headOff();
    EXPECT_FALSE(ctrl->HeadlightOn);
    EXPECT_EQ(head.intensity, 0.0f);
    EXPECT_EQ(tail.intensity, 0.0f);

    AudioSource* s[3];
    for (int i = 0; i < 3; ++i) {
        s[i] = &scene->createObject("Engine" + std::to_string(i), &car->transform()).addComponent<AudioSource>();
        s[i]->clip = "engine";
    }
    ctrl->idleSound = s[0];
    ctrl->lowSound = s[1];
    ctrl->highSound = s[2];
    ctrl->TurnOn();
    for (AudioSource* a : s) EXPECT_EQ(a->playCount(), 1);
    EXPECT_TRUE(ctrl->engineOn);
    ctrl->TurnOff();
    EXPECT_FALSE(ctrl->engineOn);
}

TEST_F(CarFixture, StandardControllerTakesItsFootBrakeFromTheNegativeThrottle) {
    car->getComponent<VehicleController>()->setEnabled(false);
    StandardCarController& std = car->addComponent<StandardCarController>();
    std.Move(3, 1, 0, 0);
    EXPECT_EQ(std.steering, 1.0f);
    frames(150);
    EXPECT_GT(std.CurrentSpeed(), 5.0f);
    // The same negative value as throttle and foot brake: brakes, then reverses.
    std.Move(0, -1, -1, 0);
    EXPECT_EQ(std.accel, 0.0f);
    EXPECT_EQ(std.footBrake, -1.0f);
    EXPECT_GT(until([&] { return std.CurrentSpeed() < -1.0f; }, 15), 0.0f);
}
