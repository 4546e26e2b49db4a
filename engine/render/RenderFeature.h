#pragma once

#include <string>

namespace sl {

class RenderPassQueue;
struct RenderingData;

// A pluggable part of the render pipeline: made once (create()), then asked every frame, for
// every camera, to enqueue its passes.
class RenderFeature {
public:
    virtual ~RenderFeature() = default;
    std::string name;
    bool isActive = true;

    // Runs once when the feature is added to the pipeline.
    virtual void create() = 0;
    virtual void addRenderPasses(RenderPassQueue& renderer, const RenderingData& data) = 0;
};

} // namespace sl
