#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sl {

class Scene;

// The OpenGL 3.3 core renderer. It needs the window's context to be current on this thread
// for every call after init(). It draws, per frame: each camera whose targetTexture names a
// render texture (kept while nothing in its picture changed), then the screen cameras in
// rising depth (straight onto the screen; into a scene target at the quality's resolution scale,
// composited onto the screen, only when that scale is below 1 or depth of field is active),
// then the scene's UI draw list and debug lines. Without a camera it draws the sky colour and
// the UI. The shaders are in engine/render/shaders/.
class Renderer {
public:
    struct Stats {
        int drawCalls = 0;
        long triangles = 0;
        int cameras = 0;
        int camerasKept = 0;         // render-texture cameras whose picture had not changed
        int shadowCasters = 0;       // casters inside the light's frustum
        bool shadowMapRedrawn = false;
        // Fragment shader invocations of the shadow pass (with counting on; 0 when the map was
        // kept, -1 when not counted or no shadows were drawn).
        long shadowFragments = -1;
    };

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles shaders, makes the built-in meshes, textures and the font. False with a log line.
    bool init();
    // Frees GL objects (the context must still be current). Also run by the destructor if needed.
    void shutdown();
    bool ready() const;

    // Draws one frame into the default framebuffer of width x height pixels. scene may be null.
    // A size of 0 (minimised window) draws nothing.
    void renderScene(Scene* scene, int width, int height);
    // The size in pixels a render texture was last drawn at (its declared size, or less when the
    // UI shows it smaller: then the size it is shown at, in the declared shape). False when none
    // was drawn.
    bool renderTextureSize(const std::string& name, int& width, int& height) const;
    // The default framebuffer as RGBA8, top row first.
    bool readPixels(int width, int height, std::vector<std::uint8_t>& rgba);
    // The target a render pass published under a global texture name ("_WaterFXTexture") as it
    // was left by the last frame: its size and RGBA8, top row first. False when none exists.
    bool readGlobalTexture(const std::string& name, int& width, int& height, std::vector<std::uint8_t>& rgba);

    // A world-space line drawn over the next frame only (debug drawing).
    void debugLine(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color);
    const Stats& stats() const;
    // Counts the shadow pass's fragments with a pipeline-statistics query (waits for the GPU;
    // benchmarks and tests only).
    void setCountShadowFragments(bool on);
    // The OpenGL renderer's name ("llvmpipe ..." under the software rasteriser), "" before init().
    std::string deviceName() const;

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace sl
