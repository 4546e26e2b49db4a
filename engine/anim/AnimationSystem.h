#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/SceneSystem.h"

#include <vector>

namespace sl {

class Animator;
class RigConstraint;
class Scene;

// The scene's animation service (scene.system<AnimationSystem>()). In frame step 6 it advances
// every enabled Animator on an active object (in the order they were enabled): transitions,
// time and events, pose, IK hooks and IK solve; then it applies every enabled rig constraint
// (in the order they were enabled), weighted by its own weight times its Rig's.
class AnimationSystem : public SceneSystem {
public:
    explicit AnimationSystem(Scene& scene) : mScene(&scene) {}
    int order() const override { return 0; }
    void animate(float dt) override;

    void add(Animator& a);
    void remove(Animator& a);
    void add(RigConstraint& c);
    void remove(RigConstraint& c);
    std::size_t animatorCount() const { return mAnimators.size(); }

private:
    Scene* mScene;
    std::vector<Handle<Animator>> mAnimators;
    std::vector<Handle<RigConstraint>> mConstraints;
    std::vector<Handle<Animator>> mAnimScratch;
    std::vector<Handle<RigConstraint>> mConstraintScratch;
};

} // namespace sl
