#pragma once

#include "engine/render/RenderPassEvent.h"
#include "engine/render/RenderTargetDesc.h"

#include <glm/glm.hpp>

namespace sl {

class CommandBuffer;
class RenderContext;
struct RenderingData;

// One step a feature adds to every camera's frame. For each camera: configure() (set up
// targets, choose the pass target and clear), then execute() with that target bound, then,
// after the camera's frame, frameCleanup() (release temporary targets).
class RenderPass {
public:
    virtual ~RenderPass() = default;

    RenderPassEvent renderPassEvent = RenderPassEvent::AfterRenderingOpaques;

    // cameraTextureDescriptor: the camera target's size (pixels), with depth.
    virtual void configure(CommandBuffer& /*cmd*/, const RenderTargetDesc& /*cameraTextureDescriptor*/) {}
    virtual void execute(RenderContext& context, const RenderingData& data) = 0;
    virtual void frameCleanup(CommandBuffer& /*cmd*/) {}

    int target() const { return mTarget; }
    ClearFlag clearFlag() const { return mClear; }
    const glm::vec4& clearColor() const { return mClearColor; }

protected:
    // Called from configure(): the target execute() draws into (kCameraTarget by default).
    void configureTarget(int targetId) { mTarget = targetId; }
    void configureClear(ClearFlag flags, const glm::vec4& color) {
        mClear = flags;
        mClearColor = color;
    }

private:
    int mTarget = kCameraTarget;
    ClearFlag mClear = ClearFlag::None;
    glm::vec4 mClearColor{0.0f};
};

} // namespace sl
