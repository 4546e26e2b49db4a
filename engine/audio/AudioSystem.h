#pragma once

#include "engine/scene/ComponentList.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneSystem.h"

namespace sl {

class AudioSource;
class Scene;
class SceneObject;

// Per-scene sound upkeep: after the cameras have moved (afterLateUpdate, late order) it puts the
// listener at the object tagged "MainCamera", moves running loops with their sources and lets
// the device free finished voices. Sources list themselves here while enabled and active.
class AudioSystem : public SceneSystem {
public:
    explicit AudioSystem(Scene& scene) : mScene(scene) {}
    int order() const override { return 1000; }
    void afterLateUpdate() override;

    // Engine use: sources register while enabled and active (onEnable / onDisable).
    void add(AudioSource& s);
    void remove(AudioSource& s);
    std::size_t sourceCount() const { return mSources.size(); }

private:
    Scene& mScene;
    ComponentList<AudioSource> mSources;
    Handle<SceneObject> mListener; // the main camera found last; looked up again when it goes
};

} // namespace sl
