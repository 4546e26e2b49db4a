/*
 * Plants the feet on the ground during the animator's IK pass. For each foot a ray is cast down
 * through the animated goal; a hit moves the goal there and tilts the foot to the surface, while a
 * miss or a cleared IkActive sets that foot's weights to zero.
 */
#include "game/player/FootIKSmooth.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <glm/geometric.hpp>

#include <limits>

namespace game {

void FootIKSmooth::describe(sl::Describer& d) {
    d.field("IkActive", IkActive);
    d.field("WeightPositionRight", WeightPositionRight, {0, 1});
    d.field("WeightRotationRight", WeightRotationRight, {0, 1});
    d.field("WeightPositionLeft", WeightPositionLeft, {0, 1});
    d.field("WeightRotationLeft", WeightRotationLeft, {0, 1});
    d.field("anim", anim);
    d.field("offsetFoot", offsetFoot, {-10, 10, "m"});
    d.field("RayMask", RayMask);
    d.field("DebugEnable", DebugEnable);
    d.field("FootRight", FootRight);
    d.field("FootLeft", FootLeft);
}

// Replaces whatever animator was set in the level data with the one on this object.
void FootIKSmooth::start() { anim = object().getComponent<sl::Animator>(); }

void FootIKSmooth::onAnimatorIK(int) {
    sl::Animator* a = anim.get();
    if (!a) return;
    if (!IkActive) {
        for (sl::AvatarIKGoal g : {sl::AvatarIKGoal::RightFoot, sl::AvatarIKGoal::LeftFoot}) {
            a->setIKPositionWeight(g, 0);
            a->setIKRotationWeight(g, 0);
        }
        return;
    }
    placeFoot(*a, int(sl::AvatarIKGoal::RightFoot), WeightPositionRight, WeightRotationRight);
    placeFoot(*a, int(sl::AvatarIKGoal::LeftFoot), WeightPositionLeft, WeightRotationLeft);
}

void FootIKSmooth::placeFoot(sl::Animator& a, int goalIndex, float positionWeight, float rotationWeight) {
    const auto goal = sl::AvatarIKGoal(goalIndex);
    // Starting 1 m up lets the ray find ground that is above the animated foot, such as a step.
    // Its 1.2 m length leaves 0.2 m below the goal: a foot at height 0.1 is tested from 1.1 down
    // to -0.1.
    const glm::vec3 from = a.getIKPosition(goal) + glm::vec3(0, 1, 0);
    sl::RaycastHit h;
    if (!sl::Physics::raycast(scene(), from, glm::vec3(0, -1, 0), 1.2f, h, RayMask, sl::QueryTriggers::Ignore)) {
        // Over a hole the foot keeps its animated pose.
        a.setIKPositionWeight(goal, 0);
        a.setIKRotationWeight(goal, 0);
        return;
    }
    hit = h;
    a.setIKPositionWeight(goal, positionWeight);
    a.setIKRotationWeight(goal, rotationWeight);
    a.setIKPosition(goal, h.point + offsetFoot);
    if (rotationWeight > 0) {
        const glm::vec3 forward = transform().forward();
        const glm::vec3 n = h.normal;
        const float nn = glm::dot(n, n);
        // Removes the part of forward that lies along the normal, so the foot points the way the
        // body faces yet lies in the slope. Dividing by nn keeps this right for a normal that
        // isn't unit length, and a near-zero one skips the division. For forward (0, 0, 1) and
        // normal (0, 0.8, 0.6) the result is (0, -0.48, 0.64).
        const glm::vec3 along = nn < std::numeric_limits<float>::min() ? forward : forward - n * (glm::dot(forward, n) / nn);
        a.setIKRotation(goal, sl::Transform::lookRotation(along, n));
    }
}

} // namespace game
