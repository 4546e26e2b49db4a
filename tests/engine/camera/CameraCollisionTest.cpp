// The orbit camera's collision: a wall between the camera and the player it follows.
#include "../render/GlTestContext.h"
#include "tests/support/TestScene.h"

#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraCollision.h"
#include "engine/camera/OrbitCamera.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

using namespace sl;

namespace {

constexpr int W = 320, H = 180;

MeshRenderer& solid(Scene& s, const char* name, const char* mesh, glm::vec3 pos, glm::vec3 scale, glm::vec4 color) {
    SceneObject& o = s.createObject(name);
    o.transform().setPosition(pos);
    o.transform().setLocalScale(scale);
    o.addComponent<BoxCollider>();
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = mesh;
    r.color.rgba = color;
    return r;
}

struct WallFixture : ::testing::Test {
    void SetUp() override {
        Input::setScreenSize(W, H);
        SceneObject& m = scene.createObject("Main Camera");
        m.tag = "MainCamera";
        m.addComponent<Camera>().fieldOfView = 55;
        scene.system<CameraBrain>().blendTime = 0;
        scene.createObject("Sun").addComponent<Light>();
        scene.find("/Sun")->transform().setEulerAngles({50, 30, 0});
        solid(scene, "Ground", "box", {0, -0.5f, 0}, {60, 1, 60}, {0.4f, 0.6f, 0.3f, 1});
        // The player: a magenta capsule with a collider of its own, which the camera must ignore.
        player = &scene.createObject("Player");
        auto& body = player->addComponent<CapsuleCollider>();
        body.center = {0, 1, 0};
        SceneObject& look = scene.createObject("LookTarget", &player->transform());
        look.transform().setLocalPosition({0, 1.5f, 0});
        SceneObject& shape = scene.createObject("Body", &player->transform());
        shape.transform().setLocalPosition({0, 1, 0});
        shape.transform().setLocalScale({0.8f, 1, 0.8f});
        auto& r = shape.addComponent<MeshRenderer>();
        r.mesh = "capsule";
        r.color.rgba = {1, 0, 1, 1};
        r.unlit = true;
        // Behind the player (the camera looks along +z): a wall taller than the camera's orbit.
        wall = &solid(scene, "Wall", "box", {0, 2.5f, -3}, {8, 5, 0.4f}, {0.6f, 0.6f, 0.6f, 1}).object();
        SceneObject& camObj = scene.createObject("TpsCam");
        orbit = &camObj.addComponent<OrbitCamera>();
        orbit->priority = 20;
        orbit->follow = player;
        orbit->lookAt = &look;
        orbit->middleRig = {2.5f, 8.0f};
        collision = &camObj.addComponent<CameraCollision>();
    }
    int magenta() {
        RenderSystem::setActiveRenderer(&renderer, W, H);
        scene.tick(1.0f / 60.0f);
        RenderSystem::setActiveRenderer(nullptr, 0, 0);
        std::vector<std::uint8_t> px;
        EXPECT_TRUE(renderer.readPixels(W, H, px));
        int n = 0;
        for (std::size_t i = 0; i + 3 < px.size(); i += 4)
            if (px[i] > 180 && px[i + 2] > 180 && px[i + 1] < 90) ++n;
        return n;
    }
    GlTestContext& gl = GlTestContext::shared(W, H);
    Renderer renderer;
    sltest::TestScene scene;
    SceneObject* player = nullptr;
    SceneObject* wall = nullptr;
    OrbitCamera* orbit = nullptr;
    CameraCollision* collision = nullptr;
};

} // namespace

TEST_F(WallFixture, WallBetweenCameraAndPlayerLeavesThePlayerVisible) {
    if (!gl.ok()) GTEST_SKIP() << "no OpenGL context: " << gl.error();
    ASSERT_TRUE(renderer.init());
    RenderSettings::setQuality(2);
    // Without the collision the wall hides the player completely.
    collision->setEnabled(false);
    magenta();
    EXPECT_EQ(magenta(), 0) << "the fixture's wall does not stand between camera and player";
    collision->setEnabled(true);
    const int seen = magenta();
    EXPECT_GT(seen, 200) << "the player is hidden behind the wall";
    EXPECT_TRUE(collision->obstructed());
    EXPECT_LT(collision->distance(), 3.0f);
}

TEST_F(WallFixture, PulledInAtOnceEasedOutWhenTheWayClears) {
    scene.tick(1.0f / 60.0f);
    const float pulled = collision->distance();
    EXPECT_LT(pulled, 3.0f) << "pulled in on the first frame";
    // The camera stays on the pivot's side of the wall.
    EXPECT_GT(Camera::main(scene)->transform().position().z, -3.0f);
    wall->setActive(false);
    scene.tick(1.0f / 60.0f);
    const float next = collision->distance();
    EXPECT_GT(next, pulled);
    EXPECT_LT(next, pulled + 1.0f) << "eases out rather than jumping back";
    for (int i = 0; i < 120; ++i) scene.tick(1.0f / 60.0f);
    EXPECT_FALSE(collision->obstructed());
    // Back on its orbit: 1 m above the pivot, 8 m behind.
    EXPECT_NEAR(collision->distance(), glm::length(glm::vec2(1.0f, 8.0f)), 0.1f);
}

// A block lower than the camera right behind the player (a car beside him): coming in would put
// the camera into his head; with `rise` it goes up over the block instead, keeping its distance
// and its line of sight, and comes down again once the block is gone.
TEST_F(WallFixture, ALowBlockRightBehindRaisesTheCameraInsteadOfPullingItIn) {
    wall->transform().setPosition({0, 0.7f, -2.0f});
    wall->transform().setLocalScale({8, 1.4f, 2.0f});
    const auto head = [&] { return glm::length(Camera::main(scene)->transform().position() - glm::vec3(0, 1.5f, 0)); };
    scene.tick(1.0f / 60.0f);
    EXPECT_LT(head(), 1.5f) << "without rise the fixture's block does not pull the camera in";
    const glm::quat level = Camera::main(scene)->transform().rotation();
    collision->rise = 3.0f;
    collision->clearance = 3.0f;
    scene.tick(1.0f / 60.0f);
    EXPECT_GT(collision->raised(), 0.5f);
    EXPECT_LE(collision->raised(), 3.0f);
    EXPECT_GE(head(), 3.0f) << "raised, the camera keeps its distance from the head";
    EXPECT_GT(Camera::main(scene)->transform().position().y, 2.6f) << "it looks over the block";
    EXPECT_GT(std::abs(glm::dot(Camera::main(scene)->transform().rotation(), level)), 0.9999f) << "it does not turn";
    wall->setActive(false);
    for (int i = 0; i < 120; ++i) scene.tick(1.0f / 60.0f);
    EXPECT_LT(collision->raised(), 0.05f) << "down again once the way is clear";
}
