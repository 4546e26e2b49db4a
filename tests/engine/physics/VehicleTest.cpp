/*
 * Drives a box-shaped car with four wheels over a flat road and checks its suspension, throttle,
 * steering, brake and reverse. CarFixture adds the body before the WheelVehicle, sets the wheel
 * positions before the first frame and then lets the car settle for 1.2 s. The driving test is one
 * continuous run, so each phase starts from the speed and heading that the one before it left.
 */
#include "PhysicsFixture.h"

#include "engine/physics/WheelVehicle.h"

using namespace sltest;

namespace {
struct CarFixture : PhysicsFixture {
    SceneObject* car = nullptr;
    WheelVehicle* wheels = nullptr;
    void SetUp() override {
        PhysicsFixture::SetUp();
        box("Road", {0, -0.5f, 0}, {400, 1, 400});
        car = &box("Car", {0, 1.0f, 0}, {1.8f, 0.6f, 4});
        car->addComponent<RigidBody>().mass = 1200;
        wheels = &car->addComponent<WheelVehicle>();
        // Relative to the car's centre, front pair first: forward is +z and right is +x.
        wheels->wheelPositions = {{-0.8f, -0.3f, 1.4f}, {0.8f, -0.3f, 1.4f}, {-0.8f, -0.3f, -1.4f}, {0.8f, -0.3f, -1.4f}};
        frames(60);
    }
};
} // namespace

TEST_F(CarFixture, SettlesOnItsWheelsDrivesSteersAndBrakes) {
    ASSERT_TRUE(wheels->isActive());
    ASSERT_EQ(wheels->wheelCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(wheels->wheelGrounded(i));
    const float rest = car->transform().position().y;
    // The car started at y = 1.0, so it must have sunk a little; with a half height of 0.3, a body
    // lying on the road would be at about 0.3.
    EXPECT_GT(rest, 0.5f); // the body hangs on the springs, above the road
    EXPECT_LT(rest, 1.0f);

    wheels->throttle = 1;
    frames(120);
    EXPECT_GT(wheels->forwardSpeed(), 4.0f);
    EXPECT_GT(car->transform().position().z, 4.0f);
    EXPECT_GT(wheels->wheelRpm(0), 50.0f);

    wheels->steering = 1; // right: forward swings towards +x
    frames(60);
    EXPECT_GT(car->transform().forward().x, 0.2f);

    wheels->throttle = 0;
    wheels->steering = 0;
    wheels->brake = 1;
    // Four seconds to stop, so that the reverse throttle below starts from a standstill.
    frames(200);
    EXPECT_NEAR(wheels->forwardSpeed(), 0.0f, 0.3f);

    wheels->brake = 0;
    wheels->throttle = -1;
    frames(60);
    EXPECT_LT(wheels->forwardSpeed(), -1.0f);
}

TEST_F(CarFixture, WheelsGoWithTheChassisBody) {
    car->getComponent<RigidBody>()->setEnabled(false);
    EXPECT_FALSE(wheels->isActive());
    EXPECT_EQ(wheels->forwardSpeed(), 0.0f);
    car->getComponent<RigidBody>()->setEnabled(true);
    frames(1);
    EXPECT_TRUE(wheels->isActive());
}
