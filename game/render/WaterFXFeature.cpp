/*
 * Renders the water-effect mask in one pass that the feature creates once and queues again for
 * each camera. Within the pass, configure() allocates and clears the texture, execute() draws into
 * it and publishes it to shaders, and frameCleanup() gives it back.
 */
#include "game/render/WaterFXFeature.h"

#include "engine/render/CommandBuffer.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderPassQueue.h"
#include "engine/render/ShaderProperty.h"

namespace game {

int WaterFXFeature::WaterFXPass::WaterMaskID() {
    // Looked up on the first call and then reused.
    static const int id = sl::ShaderProperty::toId("_WaterFXTexture");
    return id;
}

int WaterFXFeature::WaterFXPass::WaterMask_idt() { return WaterMaskID(); }

void WaterFXFeature::WaterFXPass::configure(sl::CommandBuffer& cmd, const sl::RenderTargetDesc& cameraTextureDescriptor) {
    sl::RenderTargetDesc desc;
    // A 1920x1080 camera gets a 960x540 mask, a quarter of the pixels; odd sizes round down.
    desc.width = cameraTextureDescriptor.width / 2;
    desc.height = cameraTextureDescriptor.height / 2;
    desc.depth = false;
    cmd.getTemporaryRT(WaterMaskID(), desc, sl::FilterMode::Bilinear);
    configureTarget(WaterMask_idt());
    // The clear to zero leaves pixels that no effect covers without any mask value.
    configureClear(sl::ClearFlag::Color, m_clearColor);
}

void WaterFXFeature::WaterFXPass::execute(sl::RenderContext& context, const sl::RenderingData& renderingData) {
    sl::CommandBuffer& cmd = sl::CommandBufferPool::get("RenderWaterFXTexture");
    sl::DrawingSettings drawing{waterMask_stid, sl::SortingCriteria::CommonTransparent};
    sl::FilteringSettings filtering; // every render queue, layer and rendering layer
    // The draw goes straight to the context; the command buffer carries just the global texture
    // binding, and must be executed before it returns to the pool.
    context.drawRenderers(renderingData, drawing, filtering);
    cmd.setGlobalTexture(WaterMaskID(), WaterMask_idt());
    context.executeCommandBuffer(cmd);
    sl::CommandBufferPool::release(cmd);
}

// Releases what configure() allocated, under the same id.
void WaterFXFeature::WaterFXPass::frameCleanup(sl::CommandBuffer& cmd) { cmd.releaseTemporaryRT(WaterMaskID()); }

void WaterFXFeature::create() {
    name = "WaterFXFeature";
    waterFXPass = std::make_unique<WaterFXPass>();
    waterFXPass->renderPassEvent = sl::RenderPassEvent::AfterRenderingPrePasses;
}

void WaterFXFeature::addRenderPasses(sl::RenderPassQueue& renderer, const sl::RenderingData&) {
    // The queue gets a raw pointer while the feature keeps ownership, so create() must have run
    // and the feature must outlive the queued pass.
    renderer.enqueuePass(waterFXPass.get());
}

} // namespace game
