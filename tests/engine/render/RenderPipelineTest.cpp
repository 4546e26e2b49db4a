/*
 * Runs the render pipeline against a backend that writes down each request as text, so the order
 * of passes, targets and draws can be compared without a GPU. setupCamera culls the scene into a
 * RenderingData, and renderCamera plays that through the backend together with the passes that
 * active features enqueue. A sample mask feature goes through the whole life of such a pass:
 * configure, execute and cleanup. The names in the log come from ShaderProperty, whose ids have a
 * test of their own.
 */
#include "engine/render/Camera.h"
#include "tests/support/TestScene.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderPass.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/ShaderProperty.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sl;

namespace {

// Writes down what the pipeline asks of the device.
struct RecordingBackend : RenderBackend {
    // One entry for each backend call, in call order. It grows until a test clears it.
    std::vector<std::string> log;
    // The object names of each drawn list, kept apart because the log says only "draw list".
    std::vector<std::vector<std::string>> drawnLists;
    std::vector<RenderTargetDesc> allocated;
    void beginCamera(const RenderingData&) override { log.push_back("begin"); }
    void drawShadows(const RenderingData&) override { log.push_back("shadows"); }
    void drawOpaques(const RenderingData&) override { log.push_back("opaques"); }
    void drawTransparents(const RenderingData&) override { log.push_back("transparents"); }
    void endCamera(const RenderingData&) override { log.push_back("end"); }
    void allocateTarget(int id, const RenderTargetDesc& d) override {
        allocated.push_back(d);
        log.push_back("alloc " + ShaderProperty::nameOf(id));
    }
    void releaseTarget(int id) override { log.push_back("release " + ShaderProperty::nameOf(id)); }
    void setTarget(int id, ClearFlag clear, const glm::vec4& c) override {
        // The camera target is told apart by its constant before any name is looked up. Other ids
        // are logged under their property name.
        std::string s = "target " + (id == kCameraTarget ? std::string("camera") : ShaderProperty::nameOf(id));
        // The four channels are summed into one number, so a clear to transparent black reads
        // "clear 0.000000".
        if (clear == ClearFlag::Color) s += " clear " + std::to_string(c.x + c.y + c.z + c.w);
        log.push_back(s);
    }
    void drawRendererList(const RenderingData&, const std::vector<MeshRenderer*>& list) override {
        std::vector<std::string> names;
        for (auto* r : list) names.push_back(r->object().name);
        drawnLists.push_back(names);
        log.push_back("draw list");
    }
    void setGlobalTexture(int nameId, int targetId) override {
        log.push_back("global " + ShaderProperty::nameOf(nameId) + "=" + ShaderProperty::nameOf(targetId));
    }
};

// A mask pass of the kind a level's effect feature adds: half-resolution target, tagged
// renderers, published as a global texture.
struct MaskPass : RenderPass {
    // One id serves as the temporary target, the pass's render target and the global texture name,
    // which is why the log shows "_MaskTexture=_MaskTexture".
    int id = ShaderProperty::toId("_MaskTexture");
    // Runs before execute and asks for the target at half the camera's size. The integer division
    // rounds down: 641 x 361 gives 320 x 180.
    void configure(CommandBuffer& cmd, const RenderTargetDesc& camera) override {
        RenderTargetDesc d;
        d.width = camera.width / 2;
        d.height = camera.height / 2;
        cmd.getTemporaryRT(id, d, FilterMode::Bilinear);
        // Target and clear are only declared here. The pipeline applies them before execute, so
        // the log has the target line ahead of the draw list.
        configureTarget(id);
        configureClear(ClearFlag::Color, glm::vec4(0.0f));
    }
    void execute(RenderContext& context, const RenderingData& data) override {
        // The buffer is borrowed from the pool, so it has to be executed before it is released.
        // The renderers are drawn first and the global texture is set after them, when the mask
        // has its content.
        CommandBuffer& cmd = CommandBufferPool::get("RenderMask");
        DrawingSettings ds{"Foam", SortingCriteria::CommonTransparent};
        context.drawRenderers(data, ds, FilteringSettings{});
        cmd.setGlobalTexture(id, id);
        context.executeCommandBuffer(cmd);
        CommandBufferPool::release(cmd);
    }
    // Gives back what configure took. The log shows it after "end", so the mask can still be
    // sampled while opaques and transparents are drawn.
    void frameCleanup(CommandBuffer& cmd) override { cmd.releaseTemporaryRT(id); }
};

struct MaskFeature : RenderFeature {
    MaskPass pass;
    int created = 0;
    void create() override {
        ++created;
        pass.renderPassEvent = RenderPassEvent::AfterRenderingPrePasses;
    }
    // The queue gets a pointer to a member, so the feature has to outlive the rendering of the
    // frame.
    void addRenderPasses(RenderPassQueue& q, const RenderingData&) override { q.enqueuePass(&pass); }
};

// Returns the renderer so that a caller can go on to change its layer, active state or enabled
// state. A tagged one carries "Foam", the tag that MaskPass draws.
MeshRenderer& mesh(Scene& s, const char* name, glm::vec3 pos, bool tagged) {
    SceneObject& o = s.createObject(name);
    o.transform().setPosition(pos);
    auto& r = o.addComponent<MeshRenderer>();
    if (tagged) r.shaderTags = {"Foam"};
    return r;
}

} // namespace

TEST(RenderPipeline, FeaturePassRunsAtItsEventWithHalfTargetAndTaggedObjects) {
    sltest::TestScene s;
    Camera& cam = s.createObject("Cam").addComponent<Camera>();
    mesh(s, "near", {0, 0, 3}, true);
    mesh(s, "far", {0, 0, 20}, true);
    mesh(s, "plain", {0, 0, 5}, false);
    mesh(s, "behind", {0, 0, -10}, true);

    RenderPipeline pipeline;
    // The pipeline owns the feature from here on, so this reference is good only while the
    // pipeline lives. The cast holds because the object was made as a MaskFeature on the same
    // line.
    auto& f = static_cast<MaskFeature&>(pipeline.addFeature(std::make_unique<MaskFeature>()));
    EXPECT_EQ(f.created, 1);
    RecordingBackend b;
    RenderingData d;
    RenderPipeline::setupCamera(s, cam, 641, 361, d);
    pipeline.renderCamera(b, d);

    // The pass's event falls between the shadows and the opaques. After it the camera's target has
    // to be set again, or the opaques would land in the mask.
    const std::vector<std::string> want{"begin", "shadows", "alloc _MaskTexture", "target _MaskTexture clear 0.000000",
                                        "draw list", "global _MaskTexture=_MaskTexture", "target camera", "opaques",
                                        "transparents", "end", "release _MaskTexture"};
    EXPECT_EQ(b.log, want);
    ASSERT_EQ(b.allocated.size(), 1u);
    EXPECT_EQ(b.allocated[0].width, 320);
    EXPECT_EQ(b.allocated[0].height, 180);
    EXPECT_FALSE(b.allocated[0].depth);
    // Only tagged objects in view, back to front.
    ASSERT_EQ(b.drawnLists.size(), 1u);
    // The object at z 20 comes before the one at z 3. "plain" has no tag and "behind" is out of
    // view, so neither is listed.
    EXPECT_EQ(b.drawnLists[0], (std::vector<std::string>{"far", "near"}));
    // The global name still maps to the id after the temporary target itself has been released.
    EXPECT_EQ(pipeline.globalTexture("_MaskTexture"), ShaderProperty::toId("_MaskTexture"));
    EXPECT_FALSE(pipeline.hasTemporaryTarget(ShaderProperty::toId("_MaskTexture")));

    // Every frame, every camera: the pass runs again.
    b.log.clear();
    // The same RenderingData is used again. An equal log shows that the first run left no pass or
    // target behind.
    pipeline.renderCamera(b, d);
    EXPECT_EQ(b.log, want);
    f.isActive = false;
    b.log.clear();
    pipeline.renderCamera(b, d);
    EXPECT_EQ(b.log, (std::vector<std::string>{"begin", "shadows", "opaques", "transparents", "end"}));
}

TEST(RenderPipeline, CullingUsesMaskFrustumAndActiveState) {
    sltest::TestScene s;
    Camera& cam = s.createObject("Cam").addComponent<Camera>();
    cam.farClip = 100;
    mesh(s, "ahead", {0, 0, 10}, false);
    mesh(s, "behind", {0, 0, -10}, false);
    mesh(s, "beyondFar", {0, 0, 150}, false);
    // At 40 to the side and 10 ahead it lies about 76 degrees off the view axis, well outside the
    // frustum.
    mesh(s, "wideLeft", {-40, 0, 10}, false);
    mesh(s, "masked", {0, 1, 10}, false).object().setLayer(7);
    mesh(s, "inactive", {0, 2, 10}, false).object().setActive(false);
    mesh(s, "disabled", {0, 3, 10}, false).setEnabled(false);
    mesh(s, "edge", {0, 0, 100.3f}, false); // its bounds reach inside the far plane
    // Inverting the mask of layer 7 leaves every other layer visible.
    cam.cullingMask = ~LayerMask::of(7);
    RenderingData d;
    RenderPipeline::setupCamera(s, cam, 100, 100, d);
    std::vector<std::string> names;
    // The names are compared as a sequence, so the nearer "ahead" has to come before "edge".
    for (auto* r : d.visible) names.push_back(r->object().name);
    EXPECT_EQ(names, (std::vector<std::string>{"ahead", "edge"}));
}

TEST(ShaderProperty, IdsAreStableAndNamed) {
    const int a = ShaderProperty::toId("_A"), b = ShaderProperty::toId("_B");
    EXPECT_NE(a, b);
    EXPECT_EQ(ShaderProperty::toId("_A"), a);
    EXPECT_EQ(ShaderProperty::nameOf(b), "_B");
    // An id that was never handed out gives an empty name.
    EXPECT_EQ(ShaderProperty::nameOf(-5), "");
}
