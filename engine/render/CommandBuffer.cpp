/*
 * Records rendering commands as plain data and replays them in order when run() is called, so
 * nothing reaches the backend while recording. During the replay the pipeline is told about
 * temporary targets and global textures, and it is asked whether a target exists before that
 * target is bound or released. Buffers come from a shared pool and go back to it after use.
 */
#include "engine/render/CommandBuffer.h"

#include "engine/render/RenderBackend.h"
#include "engine/render/RenderPipeline.h"

#include <algorithm>
#include <list>

namespace sl {

void CommandBuffer::getTemporaryRT(int id, RenderTargetDesc desc, FilterMode filter) {
    // The size is clamped while recording, so the backend and the pipeline both get the same
    // description.
    desc.width = std::clamp(desc.width, 1, 8192);
    desc.height = std::clamp(desc.height, 1, 8192);
    desc.filter = filter;
    Command c{Op::GetTemp};
    c.a = id;
    c.desc = desc;
    mCommands.push_back(c);
}

void CommandBuffer::releaseTemporaryRT(int id) {
    Command c{Op::ReleaseTemp};
    c.a = id;
    mCommands.push_back(c);
}

void CommandBuffer::setRenderTarget(int id) {
    Command c{Op::SetTarget};
    c.a = id;
    mCommands.push_back(c);
}

void CommandBuffer::clearRenderTarget(ClearFlag flags, const glm::vec4& color) {
    Command c{Op::Clear};
    c.flags = flags;
    c.color = color;
    mCommands.push_back(c);
}

void CommandBuffer::setGlobalTexture(int nameId, int targetId) {
    Command c{Op::SetGlobal};
    c.a = nameId;
    c.b = targetId;
    mCommands.push_back(c);
}

void CommandBuffer::run(RenderBackend& backend, RenderPipeline& pipeline) {
    // The bound target is tracked for this run only; a clear recorded before any setRenderTarget
    // applies to the camera target.
    int current = kCameraTarget;
    for (const Command& c : mCommands) {
        switch (c.op) {
        case Op::GetTemp:
            backend.allocateTarget(c.a, c.desc);
            pipeline.noteTemporaryTarget(c.a, c.desc);
            break;
        case Op::ReleaseTemp:
            // Releasing an id the pipeline does not know is ignored, so a repeated release does no
            // harm.
            if (pipeline.hasTemporaryTarget(c.a)) {
                backend.releaseTarget(c.a);
                pipeline.forgetTemporaryTarget(c.a);
            }
            break;
        case Op::SetTarget:
            // An unknown or already released id falls back to the camera target.
            current = c.a == kCameraTarget || pipeline.hasTemporaryTarget(c.a) ? c.a : kCameraTarget;
            backend.setTarget(current, ClearFlag::None, glm::vec4(0.0f));
            break;
        // Clearing is done by binding the current target again, this time with clear flags.
        case Op::Clear: backend.setTarget(current, c.flags, c.color); break;
        case Op::SetGlobal:
            backend.setGlobalTexture(c.a, c.b);
            pipeline.noteGlobalTexture(c.a, c.b);
            break;
        }
    }
    mCommands.clear();
}

namespace {
struct Pool {
    // A list, because callers and `free` hold addresses of its elements; a vector would move them
    // as it grew.
    std::list<CommandBuffer> all;
    std::vector<CommandBuffer*> free;
};
Pool& pool() {
    static Pool p;
    return p;
}
} // namespace

CommandBuffer& CommandBufferPool::get(const std::string& name) {
    Pool& p = pool();
    CommandBuffer* cmd;
    if (p.free.empty()) {
        cmd = &p.all.emplace_back();
    } else {
        cmd = p.free.back();
        p.free.pop_back();
    }
    cmd->name = name;
    cmd->clear();
    return *cmd;
}

void CommandBufferPool::release(CommandBuffer& cmd) {
    cmd.clear();
    Pool& p = pool();
    // A buffer released twice is listed once; otherwise two later get() calls could share it.
    if (std::find(p.free.begin(), p.free.end(), &cmd) == p.free.end()) p.free.push_back(&cmd);
}

} // namespace sl
