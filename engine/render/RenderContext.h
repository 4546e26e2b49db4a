#pragma once

#include "engine/render/RenderingData.h"
#include "engine/scene/LayerMask.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sl {

class CommandBuffer;
class MeshRenderer;
class RenderBackend;
class RenderPipeline;

struct DrawingSettings {
    // Draw only materials with a pass of this tag ("" = every material with an untagged pass,
    // i.e. all but MeshRenderer::taggedPassesOnly).
    std::string shaderTag;
    SortingCriteria sorting = SortingCriteria::CommonOpaque;
};

struct FilteringSettings {
    RenderQueueRange renderQueueRange = RenderQueueRange::all();
    LayerMask layerMask = LayerMask::all();
    std::uint32_t renderingLayerMask = 0xffffffffu;
};

// Handed to a pass's execute(): draws and runs command buffers on the current camera.
class RenderContext {
public:
    RenderContext(RenderBackend& backend, RenderPipeline& pipeline) : mBackend(backend), mPipeline(pipeline) {}

    void executeCommandBuffer(CommandBuffer& cmd);
    // Draws the camera's culled renderers that match, in the sorting's order: opaque by render
    // queue then front to back; transparent by render queue then back to front.
    void drawRenderers(const RenderingData& data, const DrawingSettings& drawing, const FilteringSettings& filtering);

    // The selection drawRenderers makes (engine and test use).
    static std::vector<MeshRenderer*> select(const RenderingData& data, const DrawingSettings& drawing,
                                             const FilteringSettings& filtering);

private:
    RenderBackend& mBackend;
    RenderPipeline& mPipeline;
};

} // namespace sl
