#pragma once

#include "engine/scene/ComponentList.h"
#include "engine/scene/SceneSystem.h"

#include <vector>

namespace sl {

class ColorAdjustments;
class DepthOfField;
class ParticleSystem;
class Renderer;
class TrailRenderer;
class Scene;

// The rendering service of a scene. Simulates particles in the animation step, records trails
// after the cameras have moved (afterLateUpdate), and in the render step draws the scene with
// the active renderer, if the window has set one (headless runs have none). Particle systems,
// trails, depth-of-field and colour grading volumes list themselves here while enabled and active, so no frame
// walks the scene for them.
class RenderSystem : public SceneSystem {
public:
    explicit RenderSystem(Scene& scene) : mScene(scene) {}
    int order() const override { return 900; }
    void animate(float dt) override;
    void afterLateUpdate() override;
    void render() override;

    // The first active depth-of-field volume (enabled, object active, `active` set), or nullptr.
    DepthOfField* activeDepthOfField() const;
    // The first colour grading volume that changes the picture (saturation below 1), or nullptr.
    ColorAdjustments* activeColorAdjustments() const;

    // The renderer that draws scenes into a window of width x height pixels (nullptr: none).
    static void setActiveRenderer(Renderer* renderer, int width, int height);
    static Renderer* activeRenderer() { return sRenderer; }
    // True when the render step of the last tick drew (so the window need not draw again).
    bool renderedThisFrame() const { return mRendered; }
    void clearRendered() { mRendered = false; }

    // Engine use: the components register while enabled and active (onEnable / onDisable).
    void add(ParticleSystem& p);
    void remove(ParticleSystem& p);
    void add(TrailRenderer& t);
    void remove(TrailRenderer& t);
    void add(DepthOfField& d);
    void remove(DepthOfField& d);
    void add(ColorAdjustments& c);
    void remove(ColorAdjustments& c);
    std::size_t particleSystemCount() const { return mParticles.size(); }
    std::size_t trailCount() const { return mTrails.size(); }
    // The i-th listed particle system or trail (i < the count; the order is not the scene's).
    ParticleSystem* particleSystem(std::size_t i) const { return mParticles[i]; }
    TrailRenderer* trail(std::size_t i) const { return mTrails[i]; }

private:
    Scene& mScene;
    bool mRendered = false;
    ComponentList<ParticleSystem> mParticles;
    ComponentList<TrailRenderer> mTrails;
    std::vector<DepthOfField*> mDepthOfFields; // in the order they became active
    std::vector<ColorAdjustments*> mGrades;    // likewise
    static inline Renderer* sRenderer = nullptr;
    static inline int sWidth = 0, sHeight = 0;
};

} // namespace sl
