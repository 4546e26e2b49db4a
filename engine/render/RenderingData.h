#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace sl {

class Camera;
class MeshRenderer;
class Scene;

// What one camera's frame is drawing: its matrices, its target's size in pixels, and the mesh
// renderers that passed its culling (culling mask and view frustum).
struct RenderingData {
    Scene* scene = nullptr;
    const Camera* camera = nullptr;
    int width = 0, height = 0;        // the camera target's pixels
    glm::mat4 view{1.0f};             // world -> camera (x right, y up, z forward)
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 cameraForward{0, 0, 1};
    bool toScreen = true;             // false when drawing into a named render texture
    std::vector<MeshRenderer*> visible;
    // Opaque renderers that cast shadows, in the culling mask, anywhere in the scene.
    std::vector<MeshRenderer*> shadowCasters;
};

// Which renderers a pass draws, and in what order.
enum class SortingCriteria { CommonOpaque, CommonTransparent };

struct RenderQueueRange {
    int lowerBound = 0;
    int upperBound = 5000;
    static RenderQueueRange all() { return {}; }
    static RenderQueueRange opaque() { return {0, 2500}; }
    static RenderQueueRange transparent() { return {2501, 5000}; }
};

} // namespace sl
