// The water-effect pass on the real renderer: the mask texture, and foam on a water surface.
#include "../../engine/render/GlTestContext.h"
#include "tests/support/ServicedScene.h"

#include "game/render/RenderComponents.h"
#include "game/render/WaterFXFeature.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int W = 321, H = 181; // odd on purpose: the mask is W / 2 by H / 2

// Renders small scenes and reads the pixels back. project() tells the tests which pixel to look
// at, using the same camera set-up as the pipeline, so no pixel positions are written down by
// hand.
struct WaterFXRender : ::testing::Test {
    sltest::ServicedScene scene;
    sl::Camera* cam = nullptr;
    sl::Renderer renderer;
    void SetUp() override {
        GlTestContext& gl = GlTestContext::shared(W, H);
        // Skipping in SetUp() also keeps the test body from running, so machines without GL report
        // a skip and not a failure.
        if (!gl.ok()) GTEST_SKIP() << "no GL context: " << gl.error();
        game::RenderComponents::registerAll();
        // registerAll() must have added the water pass to the pipeline; without it there would be
        // no mask to read.
        ASSERT_NE(sl::RenderPipeline::instance().feature<game::WaterFXFeature>(), nullptr);
        sl::SceneObject& c = scene.createObject("Main Camera");
        c.tag = "MainCamera";
        cam = &c.addComponent<sl::Camera>();
        cam->fieldOfView = 60;
        ASSERT_TRUE(renderer.init());
    }
    sl::MeshRenderer& mesh(const char* name, const char* shape, glm::vec3 pos, glm::vec3 scale, glm::vec4 color) {
        sl::SceneObject& o = scene.createObject(name);
        o.transform().setPosition(pos);
        o.transform().setLocalScale(scale);
        auto& r = o.addComponent<sl::MeshRenderer>();
        r.mesh = shape;
        r.color.rgba = color;
        return r;
    }
    // A white sphere that only the tagged pass draws: the tag selects it for the mask, and
    // taggedPassesOnly keeps it out of the normal picture.
    sl::MeshRenderer& foam(const char* name, glm::vec3 pos, glm::vec3 scale) {
        auto& r = mesh(name, "sphere", pos, scale, glm::vec4(1.0f));
        r.shaderTags = {"WaterFX"};
        r.taggedPassesOnly = true;
        r.castShadows = false;
        return r;
    }
    // Where a world point lands in a target of w x h pixels (x right, y down from the top).
    glm::ivec2 project(glm::vec3 p, int w, int h) {
        // The point must lie in front of the camera, since its coordinates are divided by w. The
        // centre of the view lands on (80, 45) in a 160 x 90 target.
        sl::RenderingData d;
        sl::RenderPipeline::setupCamera(scene, *cam, w, h, d);
        const glm::vec4 c = d.viewProjection * glm::vec4(p, 1.0f);
        const glm::vec2 ndc = glm::vec2(c) / c.w;
        return {int((ndc.x * 0.5f + 0.5f) * float(w)), int((0.5f - ndc.y * 0.5f) * float(h))};
    }
};

// Pixels are four bytes each, stored row by row from the top. Nothing checks the range, so the
// point must lie inside the picture.
std::uint8_t red(const std::vector<std::uint8_t>& px, int w, glm::ivec2 p) { return px[(std::size_t(p.y) * w + p.x) * 4]; }
std::uint8_t alpha(const std::vector<std::uint8_t>& px, int w, glm::ivec2 p) { return px[(std::size_t(p.y) * w + p.x) * 4 + 3]; }

TEST_F(WaterFXRender, MaskIsHalfTheScreenDrawnWhereAWaterFXObjectStandsAndClearElsewhere) {
    foam("Foam", {-1.5f, 0, 6}, {1.5f, 1.5f, 1.5f});
    mesh("Plain", "box", {1.5f, 0, 6}, {1.2f, 1.2f, 1.2f}, {1, 0, 0, 1});
    renderer.renderScene(&scene, W, H);
    int w = 0, h = 0;
    std::vector<std::uint8_t> mask;
    ASSERT_TRUE(renderer.readGlobalTexture("_WaterFXTexture", w, h, mask));
    const float scale = sl::RenderSettings::resolutionScale();
    // The camera target is scaled and cut to whole pixels first, then halved. At scale 1, 321 x
    // 181 gives a mask of 160 x 90.
    const int cw = std::max(1, int(float(W) * scale)), ch = std::max(1, int(float(H) * scale));
    EXPECT_EQ(w, cw / 2);
    EXPECT_EQ(h, ch / 2);
    // Both points are projected with the mask's own size; screen coordinates would point at the
    // wrong texels.
    const glm::ivec2 onFoam = project({-1.5f, 0, 6}, w, h), onPlain = project({1.5f, 0, 6}, w, h);
    EXPECT_GT(red(mask, w, onFoam), 240);
    EXPECT_GT(alpha(mask, w, onFoam), 240);
    // The box is pure red, so if it were drawn into the mask it would show up in this very
    // channel.
    EXPECT_EQ(red(mask, w, onPlain), 0);
    EXPECT_EQ(alpha(mask, w, onPlain), 0);
    for (glm::ivec2 corner : {glm::ivec2(0, 0), glm::ivec2(w - 1, 0), glm::ivec2(0, h - 1), glm::ivec2(w - 1, h - 1)}) {
        EXPECT_EQ(red(mask, w, corner), 0);
        EXPECT_EQ(alpha(mask, w, corner), 0);
    }
    // The foam mesh has only its mask pass: the picture shows the sky where it stands.
    std::vector<std::uint8_t> screen;
    ASSERT_TRUE(renderer.readPixels(W, H, screen));
    const glm::ivec2 s = project({-1.5f, 0, 6}, W, H);
    const std::uint8_t* p = &screen[(std::size_t(s.y) * W + s.x) * 4];
    // The foam object is white, so a nearly white pixel here would mean that it was drawn into the
    // picture as well.
    EXPECT_FALSE(p[0] > 245 && p[1] > 245 && p[2] > 245);
}

TEST_F(WaterFXRender, WaterSurfaceShowsFoamWhereTheMaskIsDrawn) {
    cam->transform().setPosition({0, 4, -4});
    cam->transform().setEulerAngles({35, 0, 0});
    auto& water = mesh("Water", "plane", {0, 0, 4}, {3, 1, 3}, {0.18f, 0.45f, 0.62f, 0.8f});
    water.transparent = true;
    water.renderQueue = 3000;
    water.shader = "water";
    // The surface samples the global texture that the water pass writes, so the foam appears in
    // the same frame.
    water.texture = "_WaterFXTexture";
    // The sphere is flattened to a thin disc lying on the left half of the water.
    foam("Wake", {-2.5f, 0, 4}, {2.5f, 0.05f, 2.5f});
    renderer.renderScene(&scene, W, H);
    std::vector<std::uint8_t> screen;
    ASSERT_TRUE(renderer.readPixels(W, H, screen));
    // Sum of the three colour channels, from 0 to 765.
    auto brightness = [&](glm::vec3 world) {
        const glm::ivec2 s = project(world, W, H);
        const std::uint8_t* p = &screen[(std::size_t(s.y) * W + s.x) * 4];
        return int(p[0]) + int(p[1]) + int(p[2]);
    };
    // The two points mirror each other across the camera's centre line, so distance and viewing
    // angle are equal and the foam is what differs.
    const int foamed = brightness({-2.5f, 0, 4}), plain = brightness({2.5f, 0, 4});
    EXPECT_GT(foamed, plain + 150) << "foam " << foamed << " water " << plain;
    // Plain water keeps its blue.
    const glm::ivec2 s = project({2.5f, 0, 4}, W, H);
    const std::uint8_t* p = &screen[(std::size_t(s.y) * W + s.x) * 4];
    EXPECT_GT(p[2], p[0]);
}

} // namespace
