/*
 * Fits a character's skeleton with physics parts as it wakes: each table row whose bone exists
 * gets a collider, a kinematic body and, where the parent bone exists too, a joint to the parent's
 * body. One pass over the table does it all, so each joint relies on the rows handled before it. A
 * bone that already has a body is skipped whole, with its layer, tag and joints left alone.
 */
#include "game/core/HumanoidRagdoll.h"

#include "engine/anim/BoneShape.h"
#include "engine/anim/Humanoid.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Layers.h"

#include <algorithm>

namespace game {

namespace {
struct Part {
    sl::HumanBone bone;
    sl::HumanBone parent; // Count: no joint
    float massShare;
    bool hinge;           // knees and elbows bend one way
};
constexpr sl::HumanBone kNone = sl::HumanBone::Count;
// Parents must stand above their children, because build() looks up the parent's body while making
// the child's joint. The shares add up to 1: a totalMass of 60 gives the hips 9.6 kg and each
// lower arm 1.8 kg.
const Part kParts[] = {
    {sl::HumanBone::Hips, kNone, 0.16f, false},
    {sl::HumanBone::Chest, sl::HumanBone::Hips, 0.2f, false},
    {sl::HumanBone::Head, sl::HumanBone::Chest, 0.08f, false},
    {sl::HumanBone::LeftUpperArm, sl::HumanBone::Chest, 0.04f, false},
    {sl::HumanBone::RightUpperArm, sl::HumanBone::Chest, 0.04f, false},
    {sl::HumanBone::LeftLowerArm, sl::HumanBone::LeftUpperArm, 0.03f, true},
    {sl::HumanBone::RightLowerArm, sl::HumanBone::RightUpperArm, 0.03f, true},
    {sl::HumanBone::LeftUpperLeg, sl::HumanBone::Hips, 0.11f, false},
    {sl::HumanBone::RightUpperLeg, sl::HumanBone::Hips, 0.11f, false},
    {sl::HumanBone::LeftLowerLeg, sl::HumanBone::LeftUpperLeg, 0.1f, true},
    {sl::HumanBone::RightLowerLeg, sl::HumanBone::RightUpperLeg, 0.1f, true},
};
} // namespace

void HumanoidRagdoll::describe(sl::Describer& d) {
    d.field("totalMass", totalMass, {0.1, 100000, "kg"});
    d.field("boneLayer", boneLayer);
    d.field("boneTag", boneTag);
}

void HumanoidRagdoll::awake() { build(); }

void HumanoidRagdoll::build() {
    if (mBuilt) return;
    sl::Humanoid* humanoid = object().getComponent<sl::Humanoid>();
    if (!humanoid || !humanoid->ensureSkeleton()) return;
    // Set only once the skeleton is there, so built() stays false on an object without a usable
    // humanoid.
    mBuilt = true;
    const int layer = boneLayer.empty() ? -1 : sl::Layers::nameToLayer(boneLayer);
    for (const Part& p : kParts) {
        sl::Transform* bone = humanoid->bone(p.bone);
        if (!bone) continue;
        sl::SceneObject& o = bone->object();
        if (o.getComponent<sl::RigidBody>()) continue; // a skeleton from level data keeps its bodies
        if (layer >= 0) o.setLayer(layer);
        if (!boneTag.empty()) o.tag = boneTag;
        const sl::BoneShape* shape = o.getComponent<sl::BoneShape>();
        // Each side is held to at least 0.02, so a flat piece still gets a collider with some
        // thickness; a bone without a shape gets a 0.2 cube.
        const glm::vec3 size = shape ? glm::max(shape->size, glm::vec3(0.02f)) : glm::vec3(0.2f);
        const glm::vec3 center = shape ? shape->center : glm::vec3(0.0f);
        if (shape && shape->shape == "sphere") {
            auto& c = o.addComponent<sl::SphereCollider>();
            c.center = center;
            c.radius = size.x * 0.5f;
        } else if (shape && shape->shape == "capsule") {
            auto& c = o.addComponent<sl::CapsuleCollider>();
            c.center = center;
            // the longest side runs along the bone
            int axis = 1;
            if (size.x > size.y && size.x > size.z) axis = 0;
            else if (size.z > size.y && size.z > size.x) axis = 2;
            c.direction = axis;
            const float len = size[axis];
            // The thicker of the two remaining sides sets the radius: a size of 0.1, 0.4, 0.12
            // gives axis 1, radius 0.06 and height 0.4. The height never drops below the diameter.
            const float across = std::max(size[(axis + 1) % 3], size[(axis + 2) % 3]);
            c.radius = across * 0.5f;
            c.height = std::max(len, across);
        } else {
            auto& c = o.addComponent<sl::BoxCollider>();
            c.center = center;
            c.size = size;
        }
        auto& body = o.addComponent<sl::RigidBody>();
        // The 0.5 kg floor can lift the sum above totalMass: at 10 kg a lower arm's share is 0.3
        // kg, yet it gets 0.5.
        body.mass = std::max(0.5f, totalMass * p.massShare);
        body.isKinematic = true;
        body.angularDrag = 0.5f;
        // The hips have no parent and stay the free root. A part whose parent bone is missing
        // keeps its body but gets no joint.
        if (p.parent != kNone)
            if (sl::Transform* up = humanoid->bone(p.parent)) {
                sl::RigidBody* parentBody = up->object().getComponent<sl::RigidBody>();
                if (p.hinge) {
                    auto& j = o.addComponent<sl::HingeJoint>();
                    j.connectedBody = parentBody;
                    j.axis = glm::vec3(1, 0, 0);
                    j.useLimits = true;
                    j.min = -5;
                    j.max = 120;
                } else {
                    auto& j = o.addComponent<sl::ConeTwistJoint>();
                    j.connectedBody = parentBody;
                    j.axis = glm::vec3(0, 1, 0);
                    j.swingSpan1 = 50;
                    j.swingSpan2 = 50;
                    j.twistSpan = 25;
                }
            }
    }
}

} // namespace game
