#include "engine/camera/CameraAxisProvider.h"
#include "tests/support/TestScene.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraDolly.h"
#include "engine/camera/CameraOffset.h"
#include "engine/camera/FirstPersonCamera.h"
#include "engine/camera/ImpulseListener.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/OrbitCamera.h"
#include "engine/camera/PanTilt.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace sl;

namespace {

void expectVec(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct CameraFixture : ::testing::Test {
    void SetUp() override {
        Input::reset();
        CameraAxisProvider::reset();
        SceneObject& m = scene.createObject("Main Camera");
        m.tag = "MainCamera";
        mainCam = &m.addComponent<Camera>();
        scene.system<CameraBrain>().blendTime = 0; // cuts unless a test blends
        target = &scene.createObject("Target");
    }
    void TearDown() override { CameraAxisProvider::reset(); }
    template <class T = VirtualCamera>
    T& vcam(const std::string& name, int priority, glm::vec3 pos = glm::vec3(0)) {
        SceneObject& o = scene.createObject(name);
        o.transform().setPosition(pos);
        T& c = o.addComponent<T>();
        c.priority = priority;
        return c;
    }
    void frame(float dt = 0.02f) { scene.tick(dt); }
    CameraBrain& brain() { return scene.system<CameraBrain>(); }
    std::string liveName() {
        VirtualCamera* l = brain().liveCamera();
        return l ? l->object().name : "";
    }

    sltest::TestScene scene;
    Camera* mainCam = nullptr;
    SceneObject* target = nullptr;
};

TEST_F(CameraFixture, LiveCameraIsTheHighestPriorityWithTiesToTheLatestActivated) {
    VirtualCamera& a = vcam("A", 10, {1, 0, 0});
    VirtualCamera& b = vcam("B", 20, {2, 0, 0});
    frame();
    EXPECT_EQ(liveName(), "B");
    expectVec(mainCam->transform().position(), {2, 0, 0});
    mainCam->cullingMask = LayerMask{0b101}; // set by game code: kept unless the live camera overrides it
    a.overrideCullingMask = true;
    a.cullingMask = LayerMask{0b1};
    frame();
    EXPECT_EQ(mainCam->cullingMask, LayerMask{0b101});
    a.priority = 30; // the swap the player's mode switch does
    b.priority = 10;
    frame();
    EXPECT_EQ(liveName(), "A");
    EXPECT_EQ(mainCam->cullingMask, LayerMask{0b1});
    VirtualCamera& c = vcam("C", 30, {3, 0, 0}); // a tie: the newer activation wins
    frame();
    EXPECT_EQ(liveName(), "C");
    c.setEnabled(false);
    frame();
    EXPECT_EQ(liveName(), "A");
    c.setEnabled(true); // enabled again: the latest activation
    frame();
    EXPECT_EQ(liveName(), "C");
    a.priority = 31;
    a.priority = 30; // changed back within the frame: no new activation
    frame();
    EXPECT_EQ(liveName(), "C");
    c.object().setActive(false); // an inactive object does not count
    a.object().setActive(false);
    frame();
    EXPECT_EQ(liveName(), "B");
    scene.destroy(b.object());
    frame();
    frame();
    EXPECT_EQ(liveName(), "");
    expectVec(mainCam->transform().position(), {2, 0, 0}); // left where it was
}

TEST_F(CameraFixture, OrbitAxesWrapAndClampAndPlaceTheCamera) {
    OrbitCamera& o = vcam<OrbitCamera>("Orbit", 10);
    o.follow = target;
    target->transform().setPosition({10, 0, 5});
    struct Row {
        float x, y, wrappedX, clampedY;
    };
    const Row rows[] = {
        {0, 0.5f, 0, 0.5f},        {190, 0.5f, -170, 0.5f}, {-190, 0.5f, 170, 0.5f}, {540, 0.5f, -180, 0.5f},
        {-180, 0.5f, -180, 0.5f},  {180, 0.5f, -180, 0.5f}, {725, 1.5f, 5, 1.0f},    {0, -0.2f, 0, 0.0f},
    };
    for (const Row& r : rows) {
        o.xAxisValue = r.x;
        o.yAxisValue = r.y;
        frame();
        EXPECT_NEAR(o.xAxisValue, r.wrappedX, 1e-3) << r.x;
        EXPECT_FLOAT_EQ(o.yAxisValue, r.clampedY) << r.y;
    }
    // Heading 0, middle orbit: behind the target along -z, looking at it.
    o.xAxisValue = 0;
    o.yAxisValue = 0.5f;
    frame();
    expectVec(mainCam->transform().position(), {10, 2.5f, 2});
    expectVec(mainCam->transform().forward(), glm::normalize(glm::vec3(0, -2.5f, 3)));
    // Heading 90: the view turns right (looks along +x).
    o.xAxisValue = 90;
    o.yAxisValue = 1;
    frame();
    expectVec(mainCam->transform().position(), {10 - 1.75f, 4.5f, 5});
    EXPECT_GT(mainCam->transform().forward().x, 0.3f);
    // Between the bottom and the middle orbit.
    EXPECT_EQ(o.orbitAt(0.25f), glm::mix(o.bottomRig, o.middleRig, 0.5f));
    // Non-finite values are reset with a log line.
    Log::clearRecent();
    o.xAxisValue = std::numeric_limits<float>::quiet_NaN();
    frame();
    EXPECT_EQ(o.xAxisValue, 0.0f);
    EXPECT_FALSE(Log::recent().empty());
}

TEST_F(CameraFixture, FirstPersonAimsByPanTiltWithOffsetAndLens) {
    FirstPersonCamera& f = vcam<FirstPersonCamera>("Fps", 10);
    f.follow = target;
    f.fieldOfView = 40;
    target->transform().setPosition({0, 1.6f, 0});
    PanTilt& pt = f.object().addComponent<PanTilt>();
    pt.panValue = 370;  // wraps to 10
    pt.tiltValue = 100; // limited to 70
    frame();
    EXPECT_NEAR(pt.panValue, 10, 1e-4);
    EXPECT_EQ(pt.tiltValue, 70);
    const glm::quat expected = Transform::fromEuler({70, 10, 0});
    expectVec(mainCam->transform().forward(), expected * glm::vec3(0, 0, 1));
    EXPECT_FLOAT_EQ(mainCam->fieldOfView, 40);
    // Tilt is pitch: positive looks down.
    pt.panValue = 0;
    pt.tiltValue = 30;
    f.object().addComponent<CameraOffset>().offset = glm::vec3(0, 0.1f, 0.08f);
    frame();
    EXPECT_LT(mainCam->transform().forward().y, 0);
    const glm::quat r = Transform::fromEuler({30, 0, 0});
    expectVec(mainCam->transform().position(), glm::vec3(0, 1.6f, 0) + r * glm::vec3(0, 0.1f, 0.08f));
}

TEST_F(CameraFixture, ChangesBlendPoseAndLens) {
    VirtualCamera& a = vcam("A", 20, {0, 0, 0});
    a.fieldOfView = 60;
    VirtualCamera& b = vcam("B", 10, {10, 0, 0});
    b.fieldOfView = 40;
    brain().blendTime = 0.5f;
    frame(0.1f); // the first live camera is cut to
    expectVec(mainCam->transform().position(), {0, 0, 0});
    b.priority = 30;
    frame(0.1f); // blend starts from where the main camera was
    expectVec(mainCam->transform().position(), {0, 0, 0});
    EXPECT_TRUE(brain().isBlending());
    frame(0.25f); // halfway through an ease in-out: the midpoint
    EXPECT_NEAR(mainCam->transform().position().x, 5, 1e-3);
    EXPECT_NEAR(mainCam->fieldOfView, 50, 1e-3);
    frame(0.25f);
    EXPECT_FALSE(brain().isBlending());
    expectVec(mainCam->transform().position(), {10, 0, 0});
    EXPECT_FLOAT_EQ(mainCam->fieldOfView, 40);
}

TEST_F(CameraFixture, ImpulseShakesTheListenerAndDecaysToNothing) {
    VirtualCamera& c = vcam("Cam", 10, {0, 0, 0});
    c.object().addComponent<ImpulseListener>();
    ImpulseSource& src = scene.createObject("Gun").addComponent<ImpulseSource>();
    src.duration = 0.2f;
    src.amplitudeGain = 1;
    src.frequency = 0; // a plain decaying push, easy to check
    frame();
    src.generateImpulse(glm::vec3(0, 0, 1));
    // Emitted at time 0.02; frames at 0.04, 0.06, ...: displacement = (1 - t/0.2)^2.
    float previous = 2;
    for (int i = 1; i <= 9; ++i) {
        frame();
        const float t = 0.02f * float(i);
        const float z = mainCam->transform().position().z;
        EXPECT_NEAR(z, (1 - t / 0.2f) * (1 - t / 0.2f), 1e-4) << i;
        EXPECT_LT(z, previous);
        previous = z;
    }
    frame();
    frame();
    expectVec(mainCam->transform().position(), {0, 0, 0});
    EXPECT_EQ(brain().activeImpulses(), 0u);
    // A camera without a listener does not shake; bad impulses are refused.
    c.getComponent<ImpulseListener>()->setEnabled(false);
    src.generateImpulse(glm::vec3(0, 0, 1));
    frame();
    expectVec(mainCam->transform().position(), {0, 0, 0});
    Log::clearRecent();
    src.generateImpulse(glm::vec3(std::numeric_limits<float>::infinity(), 0, 0));
    EXPECT_EQ(Log::recent().size(), 1u);
}

TEST_F(CameraFixture, NamedAxesComeFromTheReplaceableProvider) {
    OrbitCamera& o = vcam<OrbitCamera>("Orbit", 10);
    o.follow = target;
    o.xAxisName = "Mouse X";
    o.xAxisSpeed = 100;
    Input::setAxisOverride("Mouse X", 0.5f);
    Input::beginFrame(0.1f);
    frame(0.1f);
    EXPECT_NEAR(o.xAxisValue, 5, 1e-4); // default: Input::getAxis
    std::string asked;
    CameraAxisProvider::set([&](const std::string& n) {
        asked = n;
        return n == "Mouse X" ? 2.0f : 0.0f;
    });
    frame(0.1f);
    EXPECT_EQ(asked, "Mouse X");
    EXPECT_NEAR(o.xAxisValue, 25, 1e-4);
    CameraAxisProvider::set([](const std::string&) { return std::numeric_limits<float>::quiet_NaN(); });
    frame(0.1f);
    EXPECT_NEAR(o.xAxisValue, 25, 1e-4); // a non-finite answer reads as 0
    CameraAxisProvider::reset();
    EXPECT_TRUE(CameraAxisProvider::isDefault());
}

} // namespace

TEST_F(CameraFixture, DollyMovesAlongTheLineOfSightAndStopsShortOfThePivot) {
    OrbitCamera& o = vcam<OrbitCamera>("Orbit", 10);
    o.follow = target;
    o.middleRig = {0.0f, 10.0f}; // level with the target, 10 m behind it along -z
    o.object().addComponent<CameraOffset>().offset = glm::vec3(1.5f, 0, 0);
    CameraDolly& dolly = o.object().addComponent<CameraDolly>();
    dolly.keep = 2;
    struct Row {
        float distance, z; // the dolly asked for, where the camera ends along z
    };
    // The offset camera looks along +z from (1.5, 0, -10): the pivot lies 10 m ahead on that line.
    const Row rows[] = {{0, -10}, {3, -7}, {8, -2}, {20, -2}};
    for (const Row& r : rows) {
        dolly.distance = r.distance;
        frame();
        expectVec(mainCam->transform().position(), {1.5f, 0, r.z});
        // The line of sight is the offset camera's, whatever the dolly did.
        expectVec(mainCam->transform().forward(), {0, 0, 1});
    }
}
