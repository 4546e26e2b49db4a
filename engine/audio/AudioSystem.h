#pragma once

#include "engine/scene/SceneSystem.h"

namespace sl {

class Scene;

// Per-scene sound upkeep: after the cameras have moved (afterLateUpdate, late order) it puts the
// listener at the object tagged "MainCamera", moves running loops with their sources and lets
// the device free finished voices.
class AudioSystem : public SceneSystem {
public:
    explicit AudioSystem(Scene& scene) : mScene(scene) {}
    int order() const override { return 1000; }
    void afterLateUpdate() override;

private:
    Scene& mScene;
};

} // namespace sl
