/*
 * Translates bones to names, names to bones, and bones to their parents, using two constant tables
 * indexed by the enum's value.
 */
#include "engine/anim/HumanBone.h"

namespace sl {

namespace {
// Must follow the enum's order, because the value is the index.
constexpr const char* kNames[kHumanBoneCount] = {
    "Hips",         "LeftUpperLeg",  "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg", "LeftFoot",
    "RightFoot",    "Spine",         "Chest",         "Neck",         "Head",          "LeftShoulder",
    "RightShoulder", "LeftUpperArm", "RightUpperArm", "LeftLowerArm", "RightLowerArm", "LeftHand",
    "RightHand",    "LeftToes",      "RightToes",
};
// Same order as the enum: entry 3, LeftLowerLeg, gives LeftUpperLeg. Hips is its own parent, so a
// walk up the chain has to stop there.
constexpr HumanBone kParents[kHumanBoneCount] = {
    HumanBone::Hips,         HumanBone::Hips,          HumanBone::Hips,         HumanBone::LeftUpperLeg,
    HumanBone::RightUpperLeg, HumanBone::LeftLowerLeg, HumanBone::RightLowerLeg, HumanBone::Hips,
    HumanBone::Spine,        HumanBone::Chest,         HumanBone::Neck,         HumanBone::Chest,
    HumanBone::Chest,        HumanBone::LeftShoulder,  HumanBone::RightShoulder, HumanBone::LeftUpperArm,
    HumanBone::RightUpperArm, HumanBone::LeftLowerArm, HumanBone::RightLowerArm, HumanBone::LeftFoot,
    HumanBone::RightFoot,
};
} // namespace

// Values outside the table, such as Count, give an empty text, not null.
const char* humanBoneName(HumanBone b) {
    const int i = static_cast<int>(b);
    return i >= 0 && i < kHumanBoneCount ? kNames[i] : "";
}

// The match is exact, including case; on failure out is left untouched.
bool humanBoneFromName(const std::string& name, HumanBone& out) {
    for (int i = 0; i < kHumanBoneCount; ++i)
        if (name == kNames[i]) {
            out = static_cast<HumanBone>(i);
            return true;
        }
    return false;
}

// An out-of-range value also gives Hips.
HumanBone humanBoneParent(HumanBone b) {
    const int i = static_cast<int>(b);
    return i >= 0 && i < kHumanBoneCount ? kParents[i] : HumanBone::Hips;
}

} // namespace sl
