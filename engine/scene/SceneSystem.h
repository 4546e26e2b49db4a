#pragma once

namespace sl {

// A per-scene engine service that takes part in the frame (physics world, animation,
// cameras, UI, navigation, rendering). Made on first use by Scene::system<T>(), which
// constructs T(Scene&); freed after every object of the scene.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // Lower runs first within each step.
    virtual int order() const { return 0; }
    // Step 1, after the input for the frame is in: UI pointer dispatch.
    virtual void beginFrame() {}
    // Step 3, once per fixed step after the physics-step hooks; dt is the fixed step, seconds.
    virtual void physicsStep(float /*fixedDt*/) {}
    // Step 6, after the routines: animation, IK. dt is the scaled frame time, seconds.
    virtual void animate(float /*dt*/) {}
    // Step 7, after the after-animation hooks: cameras.
    virtual void afterLateUpdate() {}
    // Step 8 (windowed only).
    virtual void render() {}

    // Engine use: nanoseconds spent in this system's steps while its scene profiles.
    double profileNs = 0;
};

} // namespace sl
