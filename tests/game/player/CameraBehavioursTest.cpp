/*
 * Checks a camera follow target, a touch-driven camera axis source, a mover steered relative to
 * the main camera, and the relay of animation clip texts. The scene tests build their objects by
 * hand, set input and then step the scene, so results come from real frame updates. Input and
 * camera axes are static state shared across tests, so the fixture resets them around each case.
 */
#include "game/core/AnimationEvents.h"
#include "tests/support/ServicedScene.h"
#include "game/player/CameraTarget.h"
#include "game/player/Controller.h"
#include "game/player/VcamCoreGetInputTouchAxis.h"

#include "engine/camera/CameraAxisProvider.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game;

namespace {

struct CamFixture : ::testing::Test {
    sltest::ServicedScene scene;
    void SetUp() override {
        sl::Input::reset();
    }
    void TearDown() override {
        sl::CameraAxisProvider::reset();
        sl::Input::reset();
    }
    // Input begins its frame before the scene ticks, so a pointer move or key set before this call
    // is what the behaviours read during that tick.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            sl::Input::beginFrame(1.0f / 60);
            scene.tick(1.0f / 60);
        }
    }
};

// The expected offset is (-1, 2, 0): from (5, 1, -2) to (4, 3, -2). An offset turned with the
// player would swing along z at yaw 90, so the three yaws tell the two apart.
TEST_F(CamFixture, CameraTargetOffsetIsInWorldAxes) {
    sl::SceneObject& player = scene.createObject("Player");
    CameraTarget& t = scene.createObject("Target").addComponent<CameraTarget>();
    t.player = &player;
    for (float yaw : {0.0f, 90.0f, 200.0f}) {
        player.transform().setPositionAndRotation({5, 1, -2}, sl::Transform::fromEuler({0, yaw, 0}));
        frames(1);
        EXPECT_NEAR(glm::distance(t.transform().position(), glm::vec3(4, 3, -2)), 0.0f, 1e-5f) << yaw;
    }
}

TEST_F(CamFixture, TouchAxisReadsTheFirstFingersMovement) {
    VcamCoreGetInputTouchAxis& axes = scene.createObject("Axes").addComponent<VcamCoreGetInputTouchAxis>();
    frames(1);
    EXPECT_FALSE(sl::CameraAxisProvider::isDefault());
    sl::Input::pointerDown(0, {100, 100});
    frames(1);
    sl::Input::pointerMove(0, {110, 95});
    frames(1);
    EXPECT_FLOAT_EQ(sl::CameraAxisProvider::get("Mouse X"), 1.0f); // 10 px at 10 px per unit
    EXPECT_FLOAT_EQ(sl::CameraAxisProvider::get("Mouse Y"), -0.5f);
    frames(1); // the finger rests
    EXPECT_FLOAT_EQ(sl::CameraAxisProvider::get("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(sl::CameraAxisProvider::get("Mouse Y"), 0.0f);
    // Clearing the log first proves that the line found below comes from the unknown axis name,
    // which also reads as 0.
    sl::Log::clearRecent();
    EXPECT_EQ(axes.HandleAxisInputDelegate("Zoom"), 0.0f);
    ASSERT_FALSE(sl::Log::recent().empty());
    EXPECT_EQ(sl::Log::recent().back(), "Input <Zoom> not recognyzed.");
    // once the behaviour is gone the cameras read the plain axes again
    scene.destroy(axes.object());
    frames(1);
    EXPECT_TRUE(sl::CameraAxisProvider::isDefault());
}

TEST_F(CamFixture, ControllerMovesDiagonallyAtMoveSpeed) {
    sl::SceneObject& cam = scene.createObject("Main Camera");
    cam.tag = "MainCamera";
    cam.addComponent<sl::Camera>();
    cam.transform().setPositionAndRotation({0, 10, 0}, sl::Transform::fromEuler({90, 0, 0}));
    sl::SceneObject& body = scene.createObject("Mover");
    body.addComponent<sl::SphereCollider>();
    sl::RigidBody& rb = body.addComponent<sl::RigidBody>();
    rb.useGravity = false;
    Controller& c = body.addComponent<Controller>();
    frames(1);
    EXPECT_EQ(c.rigidbody.get(), &rb);
    EXPECT_EQ(c.viewCamera.get(), cam.getComponent<sl::Camera>());
    EXPECT_EQ(c.velocity, glm::vec3(0.0f));
    sl::Input::setKey(sl::Key::D, true);
    sl::Input::setKey(sl::Key::W, true);
    frames(1);
    // With two keys held the direction is normalised, so x and z are each about 0.71 of moveSpeed;
    // unnormalised, the length would be 1.41 times it.
    EXPECT_NEAR(glm::length(c.velocity), c.moveSpeed, 1e-4f);
    EXPECT_NEAR(c.velocity.x, c.velocity.z, 1e-5f);
    EXPECT_EQ(c.velocity.y, 0.0f);
}

TEST_F(CamFixture, AnimationEventsCarryTheClipText) {
    AnimationEvents ev;
    std::vector<std::string> got;
    ev.addListener([&](const std::string& s) { got.push_back(s); });
    ev.invoke("FootL");
    EXPECT_EQ(got, std::vector<std::string>{"FootL"});
}

} // namespace
