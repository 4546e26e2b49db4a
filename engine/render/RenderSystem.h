#pragma once

#include "engine/scene/SceneSystem.h"

namespace sl {

class DepthOfField;
class Renderer;
class Scene;

// The rendering service of a scene. Simulates particles in the animation step, records trails
// after the cameras have moved (afterLateUpdate), and in the render step draws the scene with
// the active renderer, if the window has set one (headless runs have none).
class RenderSystem : public SceneSystem {
public:
    explicit RenderSystem(Scene& scene) : mScene(scene) {}
    int order() const override { return 900; }
    void animate(float dt) override;
    void afterLateUpdate() override;
    void render() override;

    // The first active depth-of-field volume (enabled, object active, `active` set), or nullptr.
    DepthOfField* activeDepthOfField() const;

    // The renderer that draws scenes into a window of width x height pixels (nullptr: none).
    static void setActiveRenderer(Renderer* renderer, int width, int height);
    static Renderer* activeRenderer() { return sRenderer; }
    // True when the render step of the last tick drew (so the window need not draw again).
    bool renderedThisFrame() const { return mRendered; }
    void clearRendered() { mRendered = false; }

private:
    Scene& mScene;
    bool mRendered = false;
    static inline Renderer* sRenderer = nullptr;
    static inline int sWidth = 0, sHeight = 0;
};

} // namespace sl
