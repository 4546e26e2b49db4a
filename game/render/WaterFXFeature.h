#pragma once

#include "engine/render/RenderFeature.h"
#include "engine/render/RenderPass.h"

#include <glm/vec4.hpp>

#include <memory>
#include <string>

namespace game {

// Adds the water-effect mask to every camera: objects whose material has a "WaterFX" pass
// (foam, wakes) are drawn into a half-resolution texture that water shaders read as the global
// "_WaterFXTexture".
class WaterFXFeature : public sl::RenderFeature {
public:
    class WaterFXPass : public sl::RenderPass {
    public:
        std::string waterMask_stid = "WaterFX";
        glm::vec4 m_clearColor{0.0f, 0.0f, 0.0f, 0.0f};
        // The shader-property id of "_WaterFXTexture" and the render target made from it.
        static int WaterMaskID();
        static int WaterMask_idt();

        void configure(sl::CommandBuffer& cmd, const sl::RenderTargetDesc& cameraTextureDescriptor) override;
        void execute(sl::RenderContext& context, const sl::RenderingData& renderingData) override;
        void frameCleanup(sl::CommandBuffer& cmd) override;
    };

    std::unique_ptr<WaterFXPass> waterFXPass;

    void create() override;
    void addRenderPasses(sl::RenderPassQueue& renderer, const sl::RenderingData& renderingData) override;
};

} // namespace game
