#pragma once

#include "engine/anim/HumanBone.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <bitset>

namespace sl {

// A humanoid pose: each bone's rotation relative to its bind (rest) rotation, in the bone's
// parent space, and the hips' offset from their rest position in units of the character's
// height (so one pose fits every size).
struct Pose {
    std::array<glm::quat, kHumanBoneCount> rotation;
    glm::vec3 hipsOffset{0.0f};

    Pose() { rotation.fill(glm::quat(1, 0, 0, 0)); }
    void setIdentity() {
        rotation.fill(glm::quat(1, 0, 0, 0));
        hipsOffset = glm::vec3(0.0f);
    }
    glm::quat& operator[](HumanBone b) { return rotation[static_cast<int>(b)]; }
    const glm::quat& operator[](HumanBone b) const { return rotation[static_cast<int>(b)]; }
};

using BoneMask = std::bitset<kHumanBoneCount>;

// Moves `into` towards `from` by weight w (0 keeps `into`, 1 gives `from`) on the bones of mask.
// The hips offset follows when the mask holds the hips.
void blendPose(Pose& into, const Pose& from, float w, const BoneMask& mask);

// Euler degrees (pitch about x, yaw about y, roll about z) as a rotation, in the engine's
// convention (positive pitch turns +z down, positive yaw turns +z towards +x).
glm::quat eulerRotation(float pitch, float yaw, float roll);

} // namespace sl
