#pragma once

#include <glm/glm.hpp>

#include <utility>
#include <vector>

namespace sl {

class DrawDevice;
class ParticleSystem;
class TrailRenderer;
struct RenderingData;

// The transparent effects of a camera's frame, drawn with the scene program after the
// transparent meshes: particles (alpha, then additive), trails as camera-facing ribbons, 3D
// text, and the debug lines queued for this frame.
class EffectsDrawer {
public:
    // The scene program must be in use with the camera's matrices, blending on, depth writes off.
    void drawEffects(DrawDevice& dev, const RenderingData& d);
    void drawDebugLines(DrawDevice& dev, const RenderingData& d);

    // A world-space line for the next frame (at most 100,000 are kept).
    void addLine(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color);
    void clearLines();

private:
    std::vector<std::pair<glm::vec3, glm::vec3>> mLineEnds;
    std::vector<glm::vec4> mLineColors;
    std::vector<ParticleSystem*> mSystems; // the frame's lists, kept for their storage
    std::vector<TrailRenderer*> mTrails;
};

} // namespace sl
