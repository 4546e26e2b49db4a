/*
 * Draws real scenes through OpenGL and judges them by the pixels read back and by the renderer's
 * counters. The fixture takes the shared GL context, skips or fails without one, and starts a
 * fresh Renderer for each test. addCamera and addMesh build the scenes, and frame() ticks a scene
 * with the renderer active and returns the last picture. Many tests use unlit, pure colours so
 * that a pixel tells which object it belongs to. The screenshot test at the end writes files and
 * needs no GL.
 */
#include "GlTestContext.h"
#include "tests/support/TestScene.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Humanoid.h"
#include "engine/input/Input.h"
#include "engine/terrain/Terrain.h"
#include "engine/render/Camera.h"
#include "engine/render/DepthOfField.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Sky.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <filesystem>
#include <set>
#include <unistd.h>

using namespace sl;

namespace {

// Size of the window and of every picture read back. Pixels::at relies on W for its row length,
// and the HUD checks rely on H being a quarter of the canvas's 720 reference height.
constexpr int W = 320, H = 180;

struct Pixels {
    std::vector<std::uint8_t> rgba;
    glm::ivec3 at(int x, int y) const { // y from the top
        // Rows lie one after another at four bytes a pixel, so (2, 1) starts at byte (320 + 2) * 4
        // = 1288. x and y have to lie inside the picture, as neither is checked.
        const std::uint8_t* p = &rgba[(std::size_t(y) * W + std::size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
};

// Compares channels instead of matching one exact value, so that shaded red still counts: (200,
// 90, 90) passes and (200, 110, 90) does not.
bool isRed(glm::ivec3 c) { return c.x > 120 && c.x > c.y * 2 && c.x > c.z * 2; }

// The field of view is set here because tests work out pixel positions and sizes from 60 degrees.
// The tag lets a test find the camera again later.
SceneObject& addCamera(Scene& s) {
    SceneObject& cam = s.createObject("Main Camera");
    cam.tag = "MainCamera";
    cam.addComponent<Camera>().fieldOfView = 60;
    return cam;
}

// The object is named after its mesh, so a test can look it up by a path such as "/box".
MeshRenderer& addMesh(Scene& s, const char* mesh, glm::vec3 pos, glm::vec4 color) {
    SceneObject& o = s.createObject(mesh);
    o.transform().setPosition(pos);
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = mesh;
    r.color.rgba = color;
    return r;
}

// Moves its object along +x every frame (a bullet with a tracer).
class Mover : public Behaviour {
    SL_COMPONENT(Mover)
public:
    // The step is per frame and not scaled by time: three frames carry the object 1.8 units.
    void update() override { transform().translate({0.6f, 0, 0}, Space::World); }
};

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A desktop without GL skips; CI (scripts/test) has the offscreen driver and sets
        // STRIKELINE_REQUIRE_GL=1, so there a missing context is a broken renderer, not a skip.
        if (!gl.ok()) {
            const char* require = std::getenv("STRIKELINE_REQUIRE_GL");
            if (require && std::string(require) == "1") FAIL() << "no OpenGL context: " << gl.error();
            GTEST_SKIP() << "no OpenGL context: " << gl.error();
        }
        // Needs a current GL context, so it comes after the check above.
        ASSERT_TRUE(renderer.init());
        Input::setScreenSize(W, H);
        // Quality is shared by the whole process and one test changes it, so each test starts
        // again from level 2.
        RenderSettings::setQuality(2);
    }
    // Ticks the scene at 60 frames a second with the renderer registered, then reads only the last
    // picture. The renderer is unregistered afterwards because it belongs to the fixture and goes
    // away with the test.
    Pixels frame(Scene& s, int frames = 1) {
        RenderSystem::setActiveRenderer(&renderer, W, H);
        for (int i = 0; i < frames; ++i) s.tick(1.0f / 60.0f);
        RenderSystem::setActiveRenderer(nullptr, 0, 0);
        Pixels p;
        EXPECT_TRUE(renderer.readPixels(W, H, p.rgba));
        return p;
    }
    // Declared before renderer so that the context exists when the Renderer is constructed. The
    // first call in the process fixes the window's size.
    GlTestContext& gl = GlTestContext::shared(W, H);
    Renderer renderer;
};

} // namespace

TEST_F(RenderTest, SceneWithHudIsDrawnAndSaved) {
    sltest::TestScene s;
    s.createObject("Sun").addComponent<Light>();
    s.find("/Sun")->transform().setEulerAngles({50, 30, 0});
    SceneObject& cam = addCamera(s);
    cam.transform().setPosition({0, 3, -6});
    cam.transform().setEulerAngles({15, 0, 0});
    addMesh(s, "plane", {0, 0, 5}, {0.4f, 0.6f, 0.3f, 1}).texture = "checker";
    addMesh(s, "box", {-1.5f, 0.5f, 4}, {0.9f, 0.2f, 0.2f, 1});
    addMesh(s, "sphere", {1.5f, 0.5f, 4}, {0.2f, 0.4f, 0.9f, 1});
    addMesh(s, "capsule", {0, 1, 7}, {0.9f, 0.8f, 0.2f, 1});
    addMesh(s, "cylinder", {3, 1, 8}, {0.6f, 0.6f, 0.6f, 1});
    SceneObject& terrainObj = s.createObject("Terrain");
    terrainObj.transform().setPosition({-20, -0.5f, 10});
    auto& terrain = terrainObj.addComponent<Terrain>();
    terrain.size = {40, 4, 30};
    terrain.heightResolution = 9;
    // A resolution of 9 needs 9 x 9 = 81 samples.
    terrain.heights.resize(81);
    // Gives uneven ground with values from 0 to 0.8: the first five are 0, 0.4, 0.8, 0.2 and 0.6.
    for (int i = 0; i < 81; ++i) terrain.heights[std::size_t(i)] = float((i * 7) % 5) / 5.0f;
    terrain.alphamapResolution = 2;
    terrain.alphamapLayers = 2;
    // A 2 x 2 map with two layers takes eight weights. Each pair adds up to 1.
    terrain.alphamaps = {1, 0, 0, 1, 0.5f, 0.5f, 1, 0};
    terrain.layerColors = {{0.3f, 0.6f, 0.2f}, {0.5f, 0.4f, 0.3f}};
    SceneObject& fx = s.createObject("Sparks");
    fx.transform().setPosition({0, 1, 3});
    fx.addComponent<ParticleSystem>().emit(40);
    fx.addComponent<TextMesh>().text = "+100";
    SceneObject& bullet = s.createObject("Bullet");
    bullet.transform().setPosition({-3, 2.2f, 3});
    bullet.addComponent<Mover>();
    auto& tracer = bullet.addComponent<TrailRenderer>();
    tracer.startWidth = 0.15f;
    // Far longer than the three frames drawn, so no point of the streak expires. Equal start and
    // end colours keep it yellow along its whole length.
    tracer.time = 1.0f;
    tracer.startColor.rgba = {1, 1, 0, 1};
    tracer.endColor.rgba = {1, 1, 0, 1};

    SceneObject& canvas = s.createObject("HUD");
    canvas.addComponent<Canvas>();
    SceneObject& bar = s.createObject("Health", &canvas.transform());
    auto& rt = bar.addComponent<RectTransform>();
    // Anchors and pivot at (0, 1) pin the bar's top left corner to that of the canvas. A negative
    // y then moves it down.
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 1};
    rt.anchoredPosition = {20, -20};
    rt.sizeDelta = {300, 40};
    auto& img = bar.addComponent<Image>();
    img.color.rgba = {1, 0, 0, 1};
    // Half of 300 leaves 150 reference pixels filled, from x 20 to x 170.
    img.fillAmount = 0.5f;
    SceneObject& label = s.createObject("Ammo", &canvas.transform());
    auto& lrt = label.addComponent<RectTransform>();
    lrt.anchorMin = lrt.anchorMax = lrt.pivot = {1, 1};
    lrt.sizeDelta = {300, 80};
    label.addComponent<Text>().text = "30 / 90";

    // The trail needs more than one frame to have points to draw between.
    const Pixels p = frame(s, 3);
    std::set<std::uint32_t> colours;
    // Looks at every seventh pixel and packs its three channels into one number, so the set counts
    // distinct colours.
    for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4 * 7)
        colours.insert(std::uint32_t(p.rgba[i]) << 16 | std::uint32_t(p.rgba[i + 1]) << 8 | p.rgba[i + 2]);
    EXPECT_GT(colours.size(), 50u) << "the frame is blank or nearly uniform";
    EXPECT_GT(renderer.stats().drawCalls, 8);

    // The health bar (top left, 300 reference px wide, half filled): red at its left quarter,
    // not red beyond its fill.
    const float k = float(H) / 720.0f; // the canvas scales with the screen
    // The scale k is 0.25 here, so reference point (60, 40) is pixel (15, 10), inside the filled
    // part.
    EXPECT_TRUE(isRed(p.at(int((20 + 40) * k), int((20 + 20) * k))));
    // Reference x 270 is pixel 67: past the end of the fill at 170 but still within the bar, which
    // ends at 320.
    EXPECT_FALSE(isRed(p.at(int((20 + 250) * k), int((20 + 20) * k))));

    // The tracer: a yellow streak where the bullet flew.
    int yellow = 0;
    // Only the upper half is searched, where the bullet flies above the ground.
    for (int y = 0; y < H / 2; ++y)
        for (int x = 0; x < W; ++x) {
            const glm::ivec3 c = p.at(x, y);
            yellow += c.x > 200 && c.y > 200 && c.z < 80;
        }
    EXPECT_GT(yellow, 20);

    // The ammunition text (top right) puts light glyph pixels over the sky.
    int bright = 0;
    // The label's 300 x 80 box covers the last 75 columns and the first 20 rows of the screen.
    for (int y = 0; y < int(80 * k); ++y)
        for (int x = W - int(300 * k); x < W; ++x) {
            const glm::ivec3 c = p.at(x, y);
            bright += c.x > 235 && c.y > 235 && c.z > 235;
        }
    EXPECT_GT(bright, 5);

    // The process id keeps test runs that overlap from writing to the same file.
    const std::string path = (std::filesystem::temp_directory_path() / ("strikeline-render-test-" + std::to_string(getpid()) + ".png")).string();
    ASSERT_TRUE(Screenshot::savePng(path, W, H, p.rgba));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

TEST_F(RenderTest, CameraRightIsImageRightAndCullingMaskHides) {
    sltest::TestScene s;
    SceneObject& cam = addCamera(s);
    // Turned to face +x: its right is -z in the world.
    cam.transform().setEulerAngles({0, 90, 0});
    // Seen from this camera the box is 6 ahead and 2 to the right. A mirrored picture would put it
    // in the left half.
    MeshRenderer& box = addMesh(s, "box", {6, 0, -2}, {1, 0, 0, 1});
    box.unlit = true;
    int left = 0, right = 0;
    Pixels p = frame(s);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (isRed(p.at(x, y))) ++(x < W / 2 ? left : right);
    EXPECT_GT(right, 100);
    EXPECT_EQ(left, 0);

    box.object().setLayer(5);
    // Only the layer and the mask have changed since the last picture, so the missing red is the
    // mask's doing.
    cam.getComponent<Camera>()->cullingMask = ~LayerMask::of(5);
    p = frame(s);
    int red = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) red += isRed(p.at(x, y));
    EXPECT_EQ(red, 0);
}

// A label with a least size on screen is left out while the camera would draw it smaller, and
// comes back when the view narrows on it (through a scope) or the camera comes closer.
TEST_F(RenderTest, ALabelTooSmallOnScreenIsLeftOutUntilTheViewNarrowsOnIt) {
    sltest::TestScene s;
    SceneObject& cam = addCamera(s);
    auto& label = s.createObject("Label").addComponent<TextMesh>();
    label.text = "100";
    label.color.rgba = {1, 0, 0, 1};
    label.characterSize = 0.5f;
    label.minPixelHeight = 6; // 180 px high at 60 degrees: 0.5 m stays above 6 px to about 13 m
    // The label is the only red thing in the scene, so any red pixel means that it was drawn.
    auto redPixels = [&](const Pixels& p) {
        int n = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) n += isRed(p.at(x, y));
        return n;
    };
    struct Case {
        float distance, fieldOfView;
        bool drawn;
    };
    // At 60 degrees the label is about 78 / distance pixels high: 9.7 at 8 m and 3.9 at 20 m, on
    // either side of the limit of 6. At 10 degrees and 40 m it is about 12.9. The negative
    // distance puts the camera past the label, looking away from it.
    for (const Case c : {Case{8, 60, true}, Case{20, 60, false}, Case{40, 10, true}, Case{-8, 60, false}}) {
        SCOPED_TRACE(std::to_string(c.distance) + " m at " + std::to_string(c.fieldOfView) + " degrees");
        cam.transform().setPosition({0, 0, -c.distance});
        cam.getComponent<Camera>()->fieldOfView = c.fieldOfView;
        EXPECT_EQ(redPixels(frame(s)) > 0, c.drawn);
    }
    // The view set below is the one that hid the label at 20 m, so only the limit differs.
    label.minPixelHeight = 0; // the default: drawn at any size
    cam.transform().setPosition({0, 0, -20});
    cam.getComponent<Camera>()->fieldOfView = 60;
    EXPECT_GT(redPixels(frame(s)), 0);
}

TEST_F(RenderTest, DepthOfFieldBlursOnlyWhenActive) {
    sltest::TestScene s;
    addCamera(s);
    // A sharp-edged pattern far from the focus distance.
    MeshRenderer& wall = addMesh(s, "box", {0, 0, 30}, {1, 1, 1, 1});
    wall.transform().setLocalScale({40, 40, 1});
    wall.texture = "checker";
    wall.textureScale = 4;
    wall.unlit = true;
    SceneObject& volume = s.createObject("PostFX");
    auto& dof = volume.addComponent<DepthOfField>();
    // The wall stands about 30 away, far outside the narrow range in focus around 2.
    dof.focusDistance = 2;
    dof.focusRange = 1;
    dof.blurRadius = 8;
    // Adds up the red steps between horizontal neighbours. Blur mixes light and dark squares,
    // which lowers the steps and with them the sum. The outer 10 pixels are left out, and x stops
    // early enough for x + 1 to stay within that margin.
    auto edges = [&](const Pixels& p) {
        long sum = 0;
        for (int y = 10; y < H - 10; ++y)
            for (int x = 10; x < W - 11; ++x) sum += std::abs(p.at(x, y).x - p.at(x + 1, y).x);
        return sum;
    };
    // Taken before active is set, so it relies on the effect being off by default.
    const long sharp = edges(frame(s));
    dof.active = true;
    const long blurred = edges(frame(s));
    EXPECT_LT(blurred, sharp * 3 / 4);
    dof.active = false;
    // Exact equality is asked for: nothing in the scene moves, and an effect that is off must not
    // change a single step.
    EXPECT_EQ(edges(frame(s)), sharp);
}

TEST_F(RenderTest, MinimapCameraFillsItsRenderTexture) {
    sltest::TestScene s;
    addCamera(s).getComponent<Camera>()->clearColor.rgba = {0, 0, 0, 1};
    SceneObject& mapCam = s.createObject("MinimapCamera");
    mapCam.transform().setPosition({0, 20, 0});
    // A pitch of 90 degrees turns the camera to look straight down at the box 20 below it.
    mapCam.transform().setEulerAngles({90, 0, 0});
    auto& mc = mapCam.addComponent<Camera>();
    // The name links the two sides: this camera draws into "Minimap" and the screen box below uses
    // it as its texture.
    mc.targetTexture = "Minimap";
    addMesh(s, "box", {0, 0, 0}, {1, 0, 0, 1}).unlit = true;
    // A quad in front of the main camera shows the render texture.
    MeshRenderer& screen = addMesh(s, "box", {0, 0, -30}, {1, 1, 1, 1});
    screen.object().setLayer(3);
    s.find("/box")->setLayer(4);
    Camera* mainCam = s.findWithTag("MainCamera")->getComponent<Camera>();
    // The main camera draws only the layer of the screen, so red at the centre has to come through
    // the texture and not from a direct view of the box.
    mainCam->cullingMask = LayerMask::of(3);
    // From 2 units away the view is about 2.3 high, so the 3 x 3 face covers the middle of the
    // picture.
    mainCam->object().transform().setPosition({0, 0, -32});
    screen.texture = "Minimap";
    screen.unlit = true;
    screen.transform().setLocalScale({3, 3, 0.1f});
    const Pixels p = frame(s);
    EXPECT_TRUE(isRed(p.at(W / 2, H / 2))) << "the minimap's box shows on the main view";
}

TEST_F(RenderTest, ARenderTextureTheHudShowsSmallerIsDrawnAtTheSizeItIsShownAt) {
    sltest::TestScene s;
    addCamera(s);
    SceneObject& mapCam = s.createObject("MapCamera");
    mapCam.transform().setPosition({0, 20, 30});
    mapCam.transform().setEulerAngles({90, 0, 0});
    mapCam.addComponent<Camera>().targetTexture = "SmallMap";
    MeshRenderer& box = addMesh(s, "box", {0, 0, 30}, {1, 0, 0, 1});
    box.unlit = true;
    box.transform().setLocalScale(glm::vec3(10.0f));
    // This frame is drawn before any HUD exists, which gives the declared size to compare with.
    frame(s);
    int w = 0, h = 0;
    ASSERT_TRUE(renderer.renderTextureSize("SmallMap", w, h));
    EXPECT_EQ(w, 512) << "not shown by the HUD: its declared size";
    // The HUD shows it 200 x 100 reference pixels, 50 x 25 on this 320 x 180 screen.
    SceneObject& canvas = s.createObject("HUD");
    canvas.addComponent<Canvas>();
    SceneObject& map = s.createObject("Map", &canvas.transform());
    auto& rt = map.addComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 1};
    rt.sizeDelta = {200, 100};
    map.addComponent<Image>().sprite = "SmallMap";
    // Two frames are run before the size is read, so the change may take effect one frame after
    // the HUD first shows the picture.
    Pixels p = frame(s, 2);
    ASSERT_TRUE(renderer.renderTextureSize("SmallMap", w, h));
    EXPECT_EQ(w, 50) << "the larger side as shown, in the declared (square) shape";
    EXPECT_EQ(h, 50);
    // The picture covers 50 x 25 pixels in the top left corner, and (25, 12) is its middle.
    EXPECT_TRUE(isRed(p.at(25, 12))) << "the map's box still shows in the smaller picture";
    map.setActive(false);
    frame(s, 2);
    ASSERT_TRUE(renderer.renderTextureSize("SmallMap", w, h));
    EXPECT_EQ(w, 512) << "no longer shown: back to its declared size";
}

TEST_F(RenderTest, RepeatedMeshesAreDrawnTogetherEachInItsOwnColour) {
    sltest::TestScene s;
    addCamera(s);
    // Twelve boxes in a row, of alternating colours, and two spheres: one instanced draw per mesh.
    for (int i = 0; i < 12; ++i) {
        // The boxes stand one unit apart and are scaled to 0.8, so the gaps keep neighbouring
        // colours from touching. Colour alternates with the index, so a batch that gave all its
        // instances one colour would fail below.
        MeshRenderer& r = addMesh(s, "box", {-5.5f + float(i), 0, 10}, i % 2 ? glm::vec4(0, 0, 1, 1) : glm::vec4(1, 0, 0, 1));
        r.unlit = true;
        // Keeps shadow draws out of the draw count checked below.
        r.castShadows = false;
        r.transform().setLocalScale(glm::vec3(0.8f));
    }
    for (float x : {-2.0f, 2.0f}) {
        MeshRenderer& r = addMesh(s, "sphere", {x, 2, 10}, {0, 1, 0, 1});
        r.unlit = true;
        r.castShadows = false;
    }
    const Pixels p = frame(s, 2);
    // Boxes, spheres and sky come to three draws, so the limit leaves one to spare. Fourteen
    // separate draws would be far above it.
    EXPECT_LE(renderer.stats().drawCalls, 4) << "the boxes and the spheres in one draw each (and the sky)";
    // Every box shows its own colour at its centre.
    const glm::mat4 vp = glm::perspectiveLH_NO(glm::radians(60.0f), float(W) / float(H), 0.3f, 1000.0f);
    for (int i = 0; i < 12; ++i) {
        // The camera stands at the origin looking along +z, so world positions can go straight
        // into the projection. Its angle and aspect have to match those of addCamera and the
        // screen.
        const glm::vec4 c = vp * glm::vec4(-5.5f + float(i), 0, 10, 1);
        // Divides by w and maps -1..1 to pixels, with y turned over because row 0 is the top. Box
        // 0 at x -5.5 lands at pixel (74, 90).
        const int x = int((c.x / c.w * 0.5f + 0.5f) * float(W)), y = int((0.5f - c.y / c.w * 0.5f) * float(H));
        const auto px = p.at(x, y);
        if (i % 2) EXPECT_TRUE(px[2] > 200 && px[0] < 60) << "box " << i << " is blue";
        else EXPECT_TRUE(isRed(px)) << "box " << i << " is red";
    }
}

TEST_F(RenderTest, MinimisedAndResizedWindowsAreSafeAndQualityScalesTheScene) {
    sltest::TestScene s;
    addCamera(s);
    addMesh(s, "box", {0, 0, 3}, {1, 0, 0, 1}).unlit = true;
    // A size of zero has to end before any camera is drawn, which the count of 0 shows.
    renderer.renderScene(&s, 0, 0); // minimised
    EXPECT_EQ(renderer.stats().cameras, 0);
    // Draws at a small size and then at full size again. The picture read afterwards has to be
    // complete, so whatever depends on the size must follow both changes.
    renderer.renderScene(&s, 64, 32);
    renderer.renderScene(&s, W, H);
    EXPECT_EQ(renderer.stats().cameras, 1);
    Pixels p;
    ASSERT_TRUE(renderer.readPixels(W, H, p.rgba));
    EXPECT_TRUE(isRed(p.at(W / 2, H / 2)));

    // Quality 2 has the shadow map drawn (or kept) with the box in it; quality 0 has none.
    s.createObject("Sun").addComponent<Light>();
    RenderSettings::setQuality(2);
    renderer.renderScene(&s, W, H);
    // The box is the only mesh in the scene and so the only caster.
    EXPECT_EQ(renderer.stats().shadowCasters, 1);
    RenderSettings::setQuality(0);
    renderer.renderScene(&s, W, H);
    EXPECT_EQ(renderer.stats().shadowCasters, 0);
    EXPECT_FALSE(renderer.stats().shadowMapRedrawn);
    EXPECT_FLOAT_EQ(RenderSettings::resolutionScale(), 0.6f);
    // Level 7 does not exist and ends up as 2. The level before it was 0, so the result is not
    // just the old value kept.
    RenderSettings::setQuality(7);
    EXPECT_EQ(RenderSettings::quality(), 2);
}

TEST_F(RenderTest, FacesAwayFromTheSunStayAboveTheBrightnessFloor) {
    sltest::TestScene s;
    addCamera(s).transform().setPosition({0, 1, -4});
    // The sun shines from behind the box: the face the camera sees gets no sunlight.
    SceneObject& sunObj = s.createObject("Sun");
    // A yaw of 180 degrees makes the light travel towards -z, onto the far side of the box. The
    // camera at z -4 sees the near side.
    sunObj.transform().setEulerAngles({20, 180, 0});
    Light& sun = sunObj.addComponent<Light>();
    // Without fog no fog colour is mixed into the measured pixel.
    s.createObject("Sky").addComponent<Sky>().fog = false;
    // A white surface makes the pixel's value follow the light that reaches it.
    addMesh(s, "box", {0, 1, 0}, {1, 1, 1, 1}).transform().setLocalScale({3, 3, 1});
    // Draws a new frame on each call, so changes to the sun count at once. The smallest channel is
    // returned so that a tint cannot hide a darker one.
    auto centre = [&] {
        const glm::ivec3 c = frame(s).at(W / 2, H / 2);
        return std::min({c.x, c.y, c.z});
    };
    // No sky light, no fill: only the floor lights it.
    sun.ambient = 0;
    sun.fill = 0;
    const int floorOnly = centre();
    EXPECT_NEAR(floorOnly, RenderSettings::brightnessFloor * 255, 12);
    // The sky's ambient and the fill from the sun's opposite side light it more.
    sun.ambient = 0.35f;
    sun.fill = 0.5f;
    EXPECT_GT(centre(), floorOnly + 20);
}

TEST_F(RenderTest, ShadowMapAndRenderTexturesAreKeptWhileNothingInThemMoves) {
    sltest::TestScene s;
    s.createObject("Sun").addComponent<Light>();
    s.find("/Sun")->transform().setEulerAngles({50, 30, 0});
    addCamera(s).transform().setPosition({0, 2, -6});
    MeshRenderer& box = addMesh(s, "box", {0, 0.5f, 2}, {0.8f, 0.8f, 0.8f, 1});
    addMesh(s, "box", {0, -0.5f, 0}, {0.4f, 0.6f, 0.3f, 1}).transform().setLocalScale({40, 1, 40});
    addMesh(s, "box", {200, 0.5f, 0}, {1, 1, 1, 1}); // far outside the light's frustum
    SceneObject& mapCam = s.createObject("MinimapCamera");
    mapCam.transform().setPosition({0, 20, 0});
    mapCam.transform().setEulerAngles({90, 0, 0});
    mapCam.addComponent<Camera>().targetTexture = "KeptMap";
    frame(s);
    EXPECT_TRUE(renderer.stats().shadowMapRedrawn);
    EXPECT_EQ(renderer.stats().shadowCasters, 2) << "the far box is culled from the shadow pass";
    // Nothing has changed since the first frame, so the shadow map stays and the minimap camera,
    // the one camera counted as kept, reuses its texture.
    frame(s);
    EXPECT_FALSE(renderer.stats().shadowMapRedrawn);
    EXPECT_EQ(renderer.stats().camerasKept, 1);
    // The box is in the light's view and below the minimap camera, so both pictures are out of
    // date.
    box.transform().setPosition({0.5f, 0.5f, 2});
    frame(s);
    EXPECT_TRUE(renderer.stats().shadowMapRedrawn);
    EXPECT_EQ(renderer.stats().camerasKept, 0);
    // A caster that keeps moving under a still light is redrawn every other frame.
    box.transform().setPosition({1.0f, 0.5f, 2});
    // The map was redrawn in the frame before, so this move has to wait for the next one.
    frame(s);
    EXPECT_FALSE(renderer.stats().shadowMapRedrawn);
    box.transform().setPosition({1.5f, 0.5f, 2});
    // With one frame skipped, the map catches up with the box's last two moves.
    frame(s);
    EXPECT_TRUE(renderer.stats().shadowMapRedrawn);
}

TEST_F(RenderTest, ACharacterStandingInTheLightKeepsTheShadowMapAndAWalkingOneRedrawsIt) {
    sltest::TestScene s;
    s.createObject("Sun").addComponent<Light>();
    s.find("/Sun")->transform().setEulerAngles({50, 30, 0});
    addCamera(s).transform().setPosition({0, 1.5f, -4});
    addMesh(s, "box", {0, -0.5f, 0}, {0.4f, 0.6f, 0.3f, 1}).transform().setLocalScale({40, 1, 40});
    SceneObject& body = s.createObject("Soldier");
    body.transform().setPosition({0, 0, 3});
    body.addComponent<Humanoid>();
    Animator& anim = body.addComponent<Animator>();
    std::string error;
    // The two states have no transitions, so the character stays in Idle until the test plays Walk
    // itself.
    anim.setController(AnimatorController::parse(
        R"({"layers":[{"name":"Base","defaultState":"Idle","states":[{"name":"Idle","clip":"idle"},{"name":"Walk","clip":"walk"}]}]})",
        "test.json", error));
    ASSERT_TRUE(anim.hasController()) << error;
    // Counts the frames that redrew the shadow map. The counters are read after each single frame
    // because they describe the latest one.
    auto redraws = [&](int frames) {
        int n = 0;
        for (int i = 0; i < frames; ++i) {
            frame(s);
            n += renderer.stats().shadowMapRedrawn ? 1 : 0;
        }
        return n;
    };
    // The result of these ten frames is dropped: they cover the first drawing of the map, which
    // would otherwise count against the standing character.
    redraws(10);
    ASSERT_GT(renderer.stats().shadowCasters, 10) << "the body's parts cast shadows";
    // Breathing moves the body by far less than a texel of the map.
    EXPECT_LE(redraws(120), 4);
    anim.play("Walk");
    const int walking = redraws(60);
    // Sixty frames redrawn every other time give at most 30. The lower bound allows for a few
    // frames in which the body hardly moves.
    EXPECT_GE(walking, 25);
    EXPECT_LE(walking, 30) << "moving casters under a still light are redrawn every other frame";
}

namespace {

TEST(ScreenshotTest, AFullDiskIsAFailureWithItsReason) {
    std::vector<std::string> log;
    // The sink holds a reference to the local log, so it has to be removed before the test
    // returns.
    const int sink = sl::Log::addSink([&](const std::string& l) { log.push_back(l); });
    // 4 x 4 pixels of four bytes each, as savePng is given for that width and height.
    const std::vector<std::uint8_t> px(4 * 4 * 4, 200);
    // /dev/full takes the open and refuses every byte, as a full disk does.
    EXPECT_FALSE(sl::Screenshot::savePng("/dev/full", 4, 4, px));
    EXPECT_TRUE(std::filesystem::exists("/dev/full")); // a device is never removed
    const auto ok = std::filesystem::temp_directory_path() / ("sl_shot_" + std::to_string(::getpid()) + ".png");
    // The same pixels written to an ordinary file succeed, so the failure above came from the
    // target and not from the input.
    EXPECT_TRUE(sl::Screenshot::savePng(ok.string(), 4, 4, px));
    // A PNG signature alone takes 8 bytes, so a larger file has content after it.
    EXPECT_GT(std::filesystem::file_size(ok), 8u);
    std::filesystem::remove(ok);
    sl::Log::removeSink(sink);
    // One line in all: the failed save reports once and the successful one logs nothing. The
    // assertion stops the test here if the log is empty, because the next check reads its first
    // entry.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("could not write screenshot /dev/full: No space left on device"), std::string::npos) << log[0];
}

} // namespace
