/*
 * Computes a camera's pose each frame and keeps the last result for others to read. The camera
 * registers with the CameraBrain on awake; updateCamera then builds a pose through the virtual
 * computeState, passes it through the enabled extensions and stores it.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/scene/Transform.h"

#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraExtension.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace sl {

namespace {
std::uint64_t gNextStamp = 0;
}

void VirtualCamera::describe(Describer& d) {
    d.field("priority", priority, {-1000000, 1000000});
    d.field("follow", follow);
    d.field("lookAt", lookAt);
    d.field("fieldOfView", fieldOfView, {1, 179, "deg"});
    d.field("overrideCullingMask", overrideCullingMask);
    d.field("cullingMask", cullingMask);
}

void VirtualCamera::awake() {
    // Gives state() a pose to return before the first update.
    mState.position = transform().position();
    mState.rotation = transform().rotation();
    mState.fieldOfView = lens();
    scene().system<CameraBrain>().addCamera(*this);
}

void VirtualCamera::onEnable() { restamp(); }

void VirtualCamera::restamp() {
    // Stamps start at 1 and grow, so a larger one means a more recent activation. The priority is
    // noted with it, which lets a later change be noticed.
    mStamp = ++gNextStamp;
    mSeenPriority = priority;
}

float VirtualCamera::lens() const {
    // Clamping alone would let NaN through.
    return std::isfinite(fieldOfView) ? std::clamp(fieldOfView, 1.0f, 179.0f) : 60.0f;
}

glm::quat VirtualCamera::lookRotation(const glm::vec3& from, const glm::vec3& to, const glm::quat& fallback) {
    const glm::vec3 d = to - from;
    const float len = glm::length(d);
    // Also true for a NaN length.
    if (!(len > 1e-6f) || !std::isfinite(len)) return fallback;
    const glm::vec3 dir = d / len;
    // Straight up or down: keep the fallback's heading as the up reference.
    const glm::vec3 up = std::abs(dir.y) > 0.9999f ? fallback * glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    return Transform::lookRotation(dir, up);
}

CameraState VirtualCamera::computeState(float) {
    CameraState s;
    s.position = follow ? follow->transform().position() : transform().position();
    s.rotation = transform().rotation();
    if (lookAt) s.rotation = lookRotation(s.position, lookAt->transform().position(), s.rotation);
    s.fieldOfView = lens();
    return s;
}

void VirtualCamera::updateCamera(float dt) {
    CameraState s = computeState(dt);
    std::vector<CameraExtension*>& ext = mExtensions; // keeps its storage: no allocation per frame
    ext.clear();
    object().getComponents<CameraExtension>(ext);
    // Each extension works on the pose left by the one before it.
    for (CameraExtension* e : ext)
        if (e->enabled()) e->postProcess(*this, s, dt);
    // A non-finite position discards the whole result, so mState keeps the previous pose.
    if (!std::isfinite(s.position.x) || !std::isfinite(s.position.y) || !std::isfinite(s.position.z)) return;
    mState = s;
}

bool VirtualCamera::isLive() const {
    CameraBrain* b = scene().findSystem<CameraBrain>();
    return b && b->liveCamera() == this;
}

} // namespace sl
