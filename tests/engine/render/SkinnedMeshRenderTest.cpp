// A skinned mesh drawn on the GPU follows its bones: a bar skinned to a "Hips" bone and an "Arm"
// bone, the arm half swung up, shows where the bone puts it in the picture.
#include "GlTestContext.h"
#include "tests/support/TestScene.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace sl;

namespace {

constexpr int W = 160, H = 120;

// Two boxes along +x: x 0..1 on joint 0 ("Hips", at the origin), x 1..2 on joint 1 ("Arm", at
// x = 1), red, bound where the bones stand at rest.
std::shared_ptr<const Model> bar() {
    auto m = std::make_shared<Model>();
    Model::Mesh mesh;
    mesh.name = "Bar";
    for (int part = 0; part < 2; ++part) {
        const float x0 = float(part), x1 = x0 + 1.0f;
        const glm::vec3 c[8] = {{x0, -0.2f, -0.2f}, {x1, -0.2f, -0.2f}, {x1, 0.2f, -0.2f}, {x0, 0.2f, -0.2f},
                                {x0, -0.2f, 0.2f},  {x1, -0.2f, 0.2f},  {x1, 0.2f, 0.2f},  {x0, 0.2f, 0.2f}};
        const int faces[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7}, {1, 5, 6, 2}, {3, 2, 6, 7}, {4, 5, 1, 0}};
        for (const auto& f : faces)
            for (int k : {0, 1, 2, 0, 2, 3}) {
                Vertex v;
                v.position = c[f[k]];
                v.color = glm::vec4(1, 0, 0, 1);
                mesh.data.indices.push_back(std::uint32_t(mesh.data.vertices.size()));
                mesh.data.vertices.push_back(v);
                mesh.joints.push_back({std::uint16_t(part), 0, 0, 0});
                mesh.weights.push_back({1, 0, 0, 0});
            }
    }
    m->meshes.push_back(mesh);
    Model::Node hips, arm, body;
    hips.name = "Hips";
    hips.children = {1};
    arm.name = "Arm";
    arm.parent = 0;
    arm.local = glm::translate(glm::mat4(1.0f), {1, 0, 0});
    body.name = "Bar";
    body.mesh = 0;
    body.skin = 0;
    m->nodes = {hips, arm, body};
    m->roots = {0, 2};
    m->skins.push_back({{0, 1}, {glm::mat4(1.0f), glm::translate(glm::mat4(1.0f), {-1, 0, 0})}});
    return m;
}

bool red(const std::vector<std::uint8_t>& px, int x, int y) {
    const std::uint8_t* p = &px[(std::size_t(y) * W + std::size_t(x)) * 4];
    return p[0] > 60 && p[0] > p[1] * 2 && p[0] > p[2] * 2;
}

} // namespace

TEST(SkinnedMeshRender, TheBodyFollowsItsBonesOnTheGpu) {
    GlTestContext& gl = GlTestContext::shared(W, H);
    if (!gl.ok()) {
        const char* require = std::getenv("STRIKELINE_REQUIRE_GL");
        if (require && std::string(require) == "1") FAIL() << "no OpenGL context: " << gl.error();
        GTEST_SKIP() << "no OpenGL context: " << gl.error();
    }
    Renderer renderer;
    ASSERT_TRUE(renderer.init());
    Input::setScreenSize(W, H);
    RenderSettings::setQuality(2);
    sltest::TestScene s;
    const std::shared_ptr<const Model> model = bar();
    s.system<ModelLibrary>().setLoader([model](const std::string&, std::string&) { return model; });
    SceneObject& cam = s.createObject("Main Camera");
    cam.tag = "MainCamera";
    cam.addComponent<Camera>().fieldOfView = 60;
    cam.transform().setPosition({1, 1, -5}); // looking along +z at the bar's middle, x to the right
    SceneObject& body = s.createObject("Body");
    SceneObject& hips = s.createObject("Hips", &body.transform());
    SceneObject& arm = s.createObject("Arm", &hips.transform());
    arm.transform().setLocalPosition({1, 0, 0});
    auto& skin = body.addComponent<SkinnedMeshRenderer>();
    skin.model = "any.glb";
    skin.mesh = "Bar";
    auto frame = [&] {
        RenderSystem::setActiveRenderer(&renderer, W, H);
        s.tick(1.0f / 60.0f);
        RenderSystem::setActiveRenderer(nullptr, 0, 0);
        std::vector<std::uint8_t> px;
        EXPECT_TRUE(renderer.readPixels(W, H, px));
        return px;
    };
    // The screen point of a world point (the camera looks straight along +z from (1, 1, -5)).
    auto screen = [&](glm::vec3 p) {
        const float f = 1.0f / std::tan(glm::radians(30.0f)), aspect = float(W) / float(H);
        const glm::vec3 v = p - glm::vec3(1, 1, -5);
        return glm::ivec2(int((v.x / v.z * f / aspect * 0.5f + 0.5f) * float(W)), int((0.5f - v.y / v.z * f * 0.5f) * float(H)));
    };
    // At rest the bar lies along +x: its outer end at (1.8, 0).
    std::vector<std::uint8_t> px = frame();
    const glm::ivec2 outer = screen({1.8f, 0, 0}), raised = screen({1.0f, 0.8f, 0});
    EXPECT_TRUE(red(px, outer.x, outer.y));
    EXPECT_FALSE(red(px, raised.x, raised.y));
    // The arm bone turned 90 degrees about z: its part now stands up from x = 1.
    arm.transform().setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    px = frame();
    EXPECT_FALSE(red(px, outer.x, outer.y));
    EXPECT_TRUE(red(px, raised.x, raised.y));
    // Hidden, the arm's part is not drawn; the hips' part still is.
    skin.hiddenBones = {"Arm"};
    px = frame();
    EXPECT_FALSE(red(px, raised.x, raised.y));
    const glm::ivec2 inner = screen({0.4f, 0, 0});
    EXPECT_TRUE(red(px, inner.x, inner.y));
    renderer.shutdown();
}
