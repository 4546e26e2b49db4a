/*
 * Turns a camera's culled renderers into an ordered draw list and hands it to the backend. A
 * renderer has to pass the tag, queue and layer tests in turn; the survivors are sorted by queue,
 * then by distance. The selection is static and touches no backend, so the renderer's own opaque
 * and transparent steps share it with the passes' drawRenderers().
 */
#include "engine/render/RenderContext.h"

#include "engine/render/CommandBuffer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderPipeline.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace sl {

void RenderContext::executeCommandBuffer(CommandBuffer& cmd) { cmd.run(mBackend, mPipeline); }

std::vector<MeshRenderer*> RenderContext::select(const RenderingData& data, const DrawingSettings& drawing,
                                                 const FilteringSettings& filtering) {
    std::vector<std::pair<MeshRenderer*, float>> picked;
    for (MeshRenderer* r : data.visible) {
        if (drawing.shaderTag.empty() ? r->taggedPassesOnly : !r->hasShaderTag(drawing.shaderTag)) continue;
        const int queue = r->renderQueue;
        if (queue < filtering.renderQueueRange.lowerBound || queue > filtering.renderQueueRange.upperBound) continue;
        if (!filtering.layerMask.contains(r->object().layer())) continue;
        const glm::vec3 d = r->transform().position() - data.cameraPosition;
        // Squared distance sorts the same as distance and saves a square root: 3 and 4 units away
        // give 9 and 16.
        picked.emplace_back(r, glm::dot(d, d));
    }
    const bool backToFront = drawing.sorting == SortingCriteria::CommonTransparent;
    // Stable, so renderers of equal queue and distance keep their order in data.visible.
    std::stable_sort(picked.begin(), picked.end(), [&](const auto& a, const auto& b) {
        if (a.first->renderQueue != b.first->renderQueue) return a.first->renderQueue < b.first->renderQueue;
        return backToFront ? a.second > b.second : a.second < b.second;
    });
    std::vector<MeshRenderer*> out;
    out.reserve(picked.size());
    for (auto& p : picked) out.push_back(p.first);
    return out;
}

void RenderContext::drawRenderers(const RenderingData& data, const DrawingSettings& drawing,
                                  const FilteringSettings& filtering) {
    const auto list = select(data, drawing, filtering);
    if (!list.empty()) mBackend.drawRendererList(data, list);
}

} // namespace sl
