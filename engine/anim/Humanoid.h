#pragma once

#include "engine/anim/HumanBone.h"
#include "engine/anim/Pose.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <array>

namespace sl {

// The articulated body of a character: one child scene object per bone (named as the bone,
// "Hips" under this object, the rest below it), each carrying a BoneShape. In awake() the
// skeleton is built when this object has no "Hips" child; a skeleton already present (from level
// data or a template copy) is used as it is, its current local poses taken as the rest pose.
// The character stands on this object's origin, faces +z and is `height` metres tall.
class Humanoid : public Component {
    SL_COMPONENT(Humanoid)
public:
    float height = 1.8f; // metres, > 0
    Color skinColor{{0.93f, 0.76f, 0.62f, 1.0f}};
    Color shirtColor{{0.25f, 0.4f, 0.75f, 1.0f}};
    Color pantsColor{{0.2f, 0.22f, 0.28f, 1.0f}};
    Color shoeColor{{0.12f, 0.1f, 0.08f, 1.0f}};
    // Whether the bone shapes it builds are drawn (false when a skinned mesh is the body; the
    // shapes still give the ragdoll its colliders and cast the shadow).
    bool drawShapes = true;

    void describe(Describer& d) override;

    // The bone's transform, or nullptr when the skeleton lacks it.
    Transform* bone(HumanBone b);
    // Sets every bone's local pose from a pose (rotations relative to the rest pose).
    void applyPose(const Pose& pose);
    // Builds or finds the skeleton now (awake() does it too); true when the hips exist.
    bool ensureSkeleton();
    bool hasSkeleton() const { return mResolved; }

protected:
    void awake() override;

private:
    void build();
    void resolve();

    std::array<Handle<SceneObject>, kHumanBoneCount> mBones;
    std::array<Transform*, kHumanBoneCount> mBoneCache{};
    std::array<glm::vec3, kHumanBoneCount> mRestPosition{};
    std::array<glm::quat, kHumanBoneCount> mRestRotation{};
    bool mResolved = false;
};

} // namespace sl
