#pragma once

#include <string>

namespace sl {

// The humanoid skeleton's bones. The numbering is stable (level data may store it as an
// integer): Hips = 0.
enum class HumanBone : int {
    Hips = 0,
    LeftUpperLeg,
    RightUpperLeg,
    LeftLowerLeg,
    RightLowerLeg,
    LeftFoot,
    RightFoot,
    Spine,
    Chest,
    Neck,
    Head,
    LeftShoulder,
    RightShoulder,
    LeftUpperArm,
    RightUpperArm,
    LeftLowerArm,
    RightLowerArm,
    LeftHand,
    RightHand,
    LeftToes,
    RightToes,
    Count
};

constexpr int kHumanBoneCount = static_cast<int>(HumanBone::Count);

// The scene-object name of a bone ("Hips", "LeftUpperArm"...).
const char* humanBoneName(HumanBone b);
// The bone of a name; false when the name is not a bone.
bool humanBoneFromName(const std::string& name, HumanBone& out);
// The parent bone in the skeleton; Hips has none (returns Hips).
HumanBone humanBoneParent(HumanBone b);

// The four IK goals of the IK pass.
enum class AvatarIKGoal : int { LeftFoot = 0, RightFoot, LeftHand, RightHand };
constexpr int kAvatarIKGoalCount = 4;

} // namespace sl
