#pragma once

#include "engine/render/GlMesh.h"
#include "engine/scene/LayerMask.h"

#include "engine/render/GlApi.h"
#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sl {

class DrawDevice;
class Scene;
class SkinnedMeshRenderer;

// Draws the scene's skinned meshes on the GPU: each model mesh is uploaded once with its joint
// numbers and weights, and every frame each renderer hands the vertex stage its joint palette.
// Needs the renderer's context current.
class SkinnedMeshDrawer {
public:
    // The enabled renderers on active objects whose layer is in `mask`.
    static std::vector<SkinnedMeshRenderer*> collect(Scene& scene, LayerMask mask);
    // Draws them with DrawDevice's Skinned program, which must be in use with its frame
    // uniforms set. Both sides of each face are drawn, as for other models.
    void draw(DrawDevice& dev, const std::vector<SkinnedMeshRenderer*>& list);
    // A hash of what the renderers would draw (their poses and colours), for pictures that are
    // kept while nothing in them changes.
    static std::uint64_t signature(const std::vector<SkinnedMeshRenderer*>& list);
    void shutdown();

private:
    struct Upload {
        GlMesh mesh;
        GLuint texture = 0;
        bool failed = false;
    };
    Upload* upload(SkinnedMeshRenderer& r);

    std::map<std::string, Upload> mUploads; // key: model path, '#', node name
    std::vector<glm::mat4> mPalette;
};

} // namespace sl
