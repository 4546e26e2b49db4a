#include "engine/camera/CameraCollision.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace sl {

void CameraCollision::describe(Describer& d) {
    d.field("radius", radius, {0, 5, "m"});
    d.field("minDistance", minDistance, {0, 100, "m"});
    d.field("easeOutTime", easeOutTime, {0, 10, "s"});
    d.field("collideAgainst", collideAgainst);
}

void CameraCollision::postProcess(VirtualCamera& cam, CameraState& state, float dt) {
    SceneObject* pivotObj = cam.lookAt ? cam.lookAt.get() : cam.follow.get();
    if (!pivotObj) return;
    const glm::vec3 pivot = pivotObj->transform().position();
    const glm::vec3 toCam = state.position - pivot;
    const float wanted = glm::length(toCam);
    if (!std::isfinite(wanted) || wanted < 1e-4f) return;
    const glm::vec3 dir = toCam / wanted;
    const float r = std::isfinite(radius) ? std::clamp(radius, 0.01f, 2.0f) : 0.3f;
    const float least = std::isfinite(minDistance) ? std::clamp(minDistance, 0.0f, wanted) : 0.0f;
    // The character the camera follows (its root, with the ragdoll and hit boxes below it).
    const SceneObject* own = cam.follow ? cam.follow.get() : pivotObj;
    float allowed = wanted;
    RaycastHit hit;
    mObstructed = Physics::sphereCast(scene(), pivot, r, dir, wanted, hit, collideAgainst, QueryTriggers::Ignore, own);
    if (mObstructed) allowed = std::max(least, hit.distance - 0.05f);
    if (mDistance < 0 || allowed <= mDistance || !(dt > 0)) {
        mDistance = allowed; // pull in at once (and start where the camera is allowed to be)
    } else {
        const float t = std::isfinite(easeOutTime) && easeOutTime > 0 ? easeOutTime : 0.0f;
        mDistance = t > 0 ? mDistance + (allowed - mDistance) * (1.0f - std::exp(-dt / t)) : allowed;
    }
    mDistance = std::min(mDistance, wanted);
    state.position = pivot + dir * mDistance;
}

} // namespace sl
