#pragma once

#include "engine/render/RenderTargetDesc.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace sl {

class RenderBackend;
class RenderPipeline;

// A list of device commands recorded by a pass and executed later through the render context
// (or by the pipeline, for configure and cleanup).
class CommandBuffer {
public:
    std::string name;

    // A temporary colour target under a shader-property id (ShaderProperty::toId). Width and
    // height are clamped to 1..8192.
    void getTemporaryRT(int id, RenderTargetDesc desc, FilterMode filter = FilterMode::Bilinear);
    void releaseTemporaryRT(int id);
    void setRenderTarget(int id);
    void clearRenderTarget(ClearFlag flags, const glm::vec4& color);
    // Shaders (and materials whose texture is this name) read the target under this name.
    void setGlobalTexture(int nameId, int targetId);
    void clear() { mCommands.clear(); }
    std::size_t size() const { return mCommands.size(); }

    // Engine use: runs the recorded commands on a backend and empties the buffer.
    void run(RenderBackend& backend, RenderPipeline& pipeline);

private:
    enum class Op { GetTemp, ReleaseTemp, SetTarget, Clear, SetGlobal };
    struct Command {
        Op op;
        int a = 0, b = 0;
        RenderTargetDesc desc{};
        ClearFlag flags = ClearFlag::None;
        glm::vec4 color{0.0f};
    };
    std::vector<Command> mCommands;
};

// Reusable command buffers, taken by name and handed back after use.
class CommandBufferPool {
public:
    static CommandBuffer& get(const std::string& name);
    static void release(CommandBuffer& cmd);
};

} // namespace sl
