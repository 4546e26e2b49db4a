#pragma once

#include "engine/physics/RaycastHit.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/LayerMask.h"

#include <glm/vec3.hpp>

namespace sl {
class Animator;
}

namespace game {

// Puts the feet on the ground during the animation IK pass: each foot goal drops (or rises) onto
// the ground found by a short ray under it and, with a rotation weight, tilts to the slope.
class FootIKSmooth : public sl::Behaviour {
    SL_COMPONENT(FootIKSmooth)
public:
    bool IkActive = true;
    float WeightPositionRight = 1;
    float WeightRotationRight = 0;
    float WeightPositionLeft = 1;
    float WeightRotationLeft = 0;
    sl::Handle<sl::Animator> anim;
    glm::vec3 offsetFoot{0.0f}; // ankle height above the sole, added to the ground point
    sl::LayerMask RayMask;
    bool DebugEnable = true;    // debug drawing only; nothing in play depends on it
    sl::Handle<sl::SceneObject> FootRight;
    sl::Handle<sl::SceneObject> FootLeft;
    sl::RaycastHit hit;         // the last ground hit (valid within the frame it was made)

    void describe(sl::Describer& d) override;

protected:
    void start() override;
    void onAnimatorIK(int layer) override;

private:
    void placeFoot(sl::Animator& a, int goal, float positionWeight, float rotationWeight);
};

} // namespace game
