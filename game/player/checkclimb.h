#pragma once

#include "engine/anim/AnimatorParameterId.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/LayerMask.h"

#include <vector>

namespace sl {
class Animator;
}

namespace game {

// Climb detector: six short forward rays at rising heights tell whether an obstacle is in front
// and how high it is; shows the climb button, picks the climb animation, and places the hands
// on the ledge during the IK pass.
class checkclimb : public sl::Behaviour {
    SL_COMPONENT(checkclimb)
public:
    static inline checkclimb* instance = nullptr;

    sl::Handle<sl::SceneObject> edge;
    sl::Handle<sl::SceneObject> lhand;
    sl::Handle<sl::SceneObject> rhand;
    sl::LayerMask layerMask = sl::LayerMask::all();
    std::vector<sl::Handle<sl::SceneObject>> detects = std::vector<sl::Handle<sl::SceneObject>>(6);
    std::vector<bool> clim = std::vector<bool>(6, false);
    sl::Handle<sl::SceneObject> climbui;
    bool climbingUI = false;
    sl::Handle<sl::Animator> anim;
    sl::RaycastHit hitinfo;
    int index = 0;

    void describe(sl::Describer& d) override;

protected:
    void awake() override;
    void onDestroy() override;
    void start() override;
    void update() override;
    void onAnimatorIK(int layer) override;

private:
    sl::AnimatorParameterId mClimbanim{"climbanim"}; // set every frame
};

} // namespace game
