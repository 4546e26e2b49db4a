#pragma once

#include "engine/render/RenderFeature.h"
#include "engine/render/RenderPassQueue.h"
#include "engine/render/RenderTargetDesc.h"
#include "engine/render/RenderingData.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sl {

class Camera;
class RenderBackend;
class Scene;

// The frame of one camera, in order: features enqueue passes; beginCamera (clear); shadows;
// opaques; sky; transparents (with particles, trails, 3D text); post-processing; end.
// Passes run just before the first built-in step whose event number is above theirs
// (RenderPassEvent); temporary targets and global textures are kept here by id.
class RenderPipeline {
public:
    static RenderPipeline& instance();

    // Takes ownership and calls create(). Returns the feature.
    RenderFeature& addFeature(std::unique_ptr<RenderFeature> feature);
    void clearFeatures();
    const std::vector<std::unique_ptr<RenderFeature>>& features() const { return mFeatures; }
    template <class T>
    T* feature() const {
        for (auto& f : mFeatures)
            if (auto* t = dynamic_cast<T*>(f.get())) return t;
        return nullptr;
    }

    // Fills the camera part of `data` (matrices for a target of width x height pixels) and culls
    // the scene's mesh renderers by the camera's culling mask and frustum (the shadow casters
    // among them are kept unculled by the frustum: they may shade what the camera sees).
    static void setupCamera(Scene& scene, const Camera& camera, int width, int height, RenderingData& data);
    // Runs one camera's frame on the backend.
    void renderCamera(RenderBackend& backend, RenderingData& data);

    // Bookkeeping of the pass facility (driven by command buffers).
    void noteTemporaryTarget(int id, const RenderTargetDesc& desc) { mTemporary[id] = desc; }
    void forgetTemporaryTarget(int id) { mTemporary.erase(id); }
    bool hasTemporaryTarget(int id) const { return mTemporary.count(id) != 0; }
    const RenderTargetDesc* temporaryTarget(int id) const;
    void noteGlobalTexture(int nameId, int targetId) { mGlobals[nameId] = targetId; }
    // The target id published under a global texture name id, or -2 when none.
    int globalTexture(int nameId) const;
    int globalTexture(const std::string& name) const;

private:
    std::vector<std::unique_ptr<RenderFeature>> mFeatures;
    RenderPassQueue mQueue;
    std::map<int, RenderTargetDesc> mTemporary;
    std::map<int, int> mGlobals;
};

} // namespace sl
