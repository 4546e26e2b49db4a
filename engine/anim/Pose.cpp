/*
 * Blends humanoid poses bone by bone under a mask and builds rotations from Euler angles.
 */
#include "engine/anim/Pose.h"

#include "engine/scene/Transform.h"

namespace sl {

namespace {
glm::quat nlerpShortest(const glm::quat& a, const glm::quat& b, float t) {
    // b and -b are the same rotation; the sign with a non-negative dot product gives the shorter
    // way round.
    glm::quat bb = glm::dot(a, b) < 0 ? -b : b;
    glm::quat r(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t);
    return glm::normalize(r);
}
} // namespace

void blendPose(Pose& into, const Pose& from, float w, const BoneMask& mask) {
    if (w <= 0.0f) return;
    if (w >= 1.0f) {
        for (int i = 0; i < kHumanBoneCount; ++i)
            if (mask[i]) into.rotation[i] = from.rotation[i];
        // Bit 0 is the hips' bit, and the offset belongs to the hips alone.
        if (mask[0]) into.hipsOffset = from.hipsOffset;
        return;
    }
    for (int i = 0; i < kHumanBoneCount; ++i)
        if (mask[i]) into.rotation[i] = nlerpShortest(into.rotation[i], from.rotation[i], w);
    if (mask[0]) into.hipsOffset += (from.hipsOffset - into.hipsOffset) * w;
}

glm::quat eulerRotation(float pitch, float yaw, float roll) { return Transform::fromEuler(glm::vec3(pitch, yaw, roll)); }

} // namespace sl
