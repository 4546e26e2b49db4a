/*
 * Puts a four-wheeled car on a straight road and steps the simulation by hand for driving tests.
 * SetUp builds the scene, road and car in that order and lets the car settle; tests then write
 * inputs to ctrl, advance time and read the motion back. The raw pointers refer to objects living
 * in the scene, so they must not be used once TearDown resets it.
 */
#pragma once

#include "engine/audio/AudioSource.h"
#include "tests/support/TestScene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelVehicle.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/vehicles/VehicleController.h"

#include <gtest/gtest.h>

#include <memory>

namespace sltest {

using namespace sl;

// A flat road and a small car of the sandbox's size on it, settled on its wheels.
struct CarFixture : ::testing::Test {
    std::unique_ptr<sltest::TestScene> scene;
    SceneObject* car = nullptr;
    RigidBody* body = nullptr;
    WheelVehicle* wheels = nullptr;
    VehicleController* ctrl = nullptr;

    void SetUp() override {
        Layers::resetToDefaults();
        Log::clearRecent();
        scene = std::make_unique<sltest::TestScene>();
        scene->time().setFixedDeltaTime(0.02f);
        // A long straight of road tiles along +z (one huge box makes the wheel rays unreliable).
        for (int i = 0; i < 20; ++i) {
            SceneObject& road = scene->createObject("Road");
            // Tiles 400 long at a spacing of 400 join without gaps from z = -400 to 7600, and
            // their tops lie at y = 0.
            road.transform().setPosition({0, -0.5f, -200.0f + 400.0f * float(i)});
            road.addComponent<BoxCollider>().size = {400, 1, 400};
        }
        car = &scene->createObject("Car");
        car->transform().setPosition({0, 0.4f, 0});
        body = &car->addComponent<RigidBody>();
        body->mass = 1200;
        body->angularDrag = 0.5f;
        auto& chassis = car->addComponent<BoxCollider>();
        chassis.center = {0, 1.3f, 0};
        // The underside of this box is 1.3 - 0.8 = 0.5 above the car's origin.
        chassis.size = {3.8f, 1.6f, 9.0f};
        wheels = &car->addComponent<WheelVehicle>();
        wheels->wheelPositions = {{-1.6f, 0.95f, 2.9f}, {1.6f, 0.95f, 2.9f}, {-1.6f, 0.95f, -2.9f}, {1.6f, 0.95f, -2.9f}};
        wheels->wheelRadius = 0.75f;
        wheels->suspensionRestLength = 0.45f;
        wheels->frictionSlip = 2.6f;
        wheels->maxBrakeForce = 48;
        wheels->maxSteerAngle = 32;
        wheels->frontWheelDrive = true;
        ctrl = &car->addComponent<VehicleController>();
        frames(50);
    }
    void TearDown() override { scene.reset(); }

    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) scene->tick(dt);
    }
    // Runs until pred holds or `seconds` pass; the time it took, or -1.
    template <class P>
    float until(P pred, float seconds) {
        // The condition is tested before each step, so one that already holds gives 0, and one
        // first met after three steps gives about 0.06. The return below tests once more after the
        // last step.
        for (float t = 0; t < seconds; t += 0.02f) {
            if (pred()) return t;
            frames(1);
        }
        return pred() ? seconds : -1.0f;
    }
    float forward() const { return wheels->forwardSpeed(); }
    glm::vec3 heading() const { return car->transform().forward(); }
};

} // namespace sltest
