#pragma once

#include <vector>

namespace sl {

class RenderPass;

// The passes one camera runs this frame; features add theirs in addRenderPasses().
class RenderPassQueue {
public:
    // The pass must outlive the frame (features own their passes). Null is ignored.
    void enqueuePass(RenderPass* pass) {
        if (pass) mPasses.push_back(pass);
    }
    const std::vector<RenderPass*>& passes() const { return mPasses; }
    void clear() { mPasses.clear(); }

private:
    std::vector<RenderPass*> mPasses;
};

} // namespace sl
