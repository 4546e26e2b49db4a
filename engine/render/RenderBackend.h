#pragma once

#include "engine/render/RenderTargetDesc.h"
#include "engine/render/RenderingData.h"

#include <glm/glm.hpp>

#include <vector>

namespace sl {

class MeshRenderer;

// What a camera frame needs from the graphics device. The OpenGL renderer implements it; tests
// implement it to record what the pipeline asked for.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Binds the camera's target and clears it.
    virtual void beginCamera(const RenderingData& data) = 0;
    virtual void drawShadows(const RenderingData& /*data*/) {}
    virtual void drawOpaques(const RenderingData& data) = 0;
    // The sky, behind everything drawn so far.
    virtual void drawSky(const RenderingData& /*data*/) {}
    // Transparent meshes, particles, trails and 3D text.
    virtual void drawTransparents(const RenderingData& data) = 0;
    virtual void postProcess(const RenderingData& /*data*/) {}
    virtual void endCamera(const RenderingData& data) = 0;

    // The render-pass facility.
    virtual void allocateTarget(int id, const RenderTargetDesc& desc) = 0;
    virtual void releaseTarget(int id) = 0;
    // id = kCameraTarget binds the camera's own target again.
    virtual void setTarget(int id, ClearFlag clear, const glm::vec4& color) = 0;
    // Draws these renderers (already filtered and sorted) with their material's tagged pass.
    virtual void drawRendererList(const RenderingData& data, const std::vector<MeshRenderer*>& list) = 0;
    virtual void setGlobalTexture(int nameId, int targetId) = 0;
};

} // namespace sl
