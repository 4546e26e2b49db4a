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
    d.field("rise", rise, {0, 20, "m"});
    d.field("clearance", clearance, {0, 100, "m"});
}

float CameraCollision::clearTo(const glm::vec3& pivot, const glm::vec3& to, float r, float least, const SceneObject* own,
                               bool& hitSomething) {
    const glm::vec3 d = to - pivot;
    const float len = glm::length(d);
    hitSomething = false;
    if (!std::isfinite(len) || len < 1e-4f) return len;
    RaycastHit hit;
    hitSomething = Physics::sphereCast(scene(), pivot, r, d / len, len, hit, collideAgainst, QueryTriggers::Ignore, own);
    return hitSomething ? std::max(std::min(least, len), hit.distance - 0.05f) : len;
}

void CameraCollision::postProcess(VirtualCamera& cam, CameraState& state, float dt) {
    SceneObject* pivotObj = cam.lookAt ? cam.lookAt.get() : cam.follow.get();
    if (!pivotObj) return;
    const glm::vec3 pivot = pivotObj->transform().position();
    const float r = std::isfinite(radius) ? std::clamp(radius, 0.01f, 2.0f) : 0.3f;
    // The character the camera follows (its root, with the ragdoll and hit boxes below it).
    const SceneObject* own = cam.follow ? cam.follow.get() : pivotObj;
    const float wantedLevel = glm::length(state.position - pivot);
    if (!std::isfinite(wantedLevel) || wantedLevel < 1e-4f) return;
    const float least = std::isfinite(minDistance) ? std::clamp(minDistance, 0.0f, wantedLevel) : 0.0f;

    // How high the camera goes: the lowest of four steps up to `rise` whose way stays clear to
    // `clearance`, when the level way does not.
    float raise = 0.0f;
    float allowed = clearTo(pivot, state.position, r, least, own, mObstructed);
    const float up = std::isfinite(rise) ? std::clamp(rise, 0.0f, 20.0f) : 0.0f;
    const float near = std::isfinite(clearance) ? std::clamp(clearance, 0.0f, wantedLevel) : 0.0f;
    if (up > 0.0f && mObstructed && allowed < near) {
        float best = allowed;
        for (int step = 1; step <= 4; ++step) {
            const float h = up * float(step) / 4.0f;
            bool blocked = false;
            const float got = clearTo(pivot, state.position + glm::vec3(0, h, 0), r, least, own, blocked);
            if (got > best + 1e-3f) {
                best = got;
                raise = h;
            }
            if (got >= near) break;
        }
    }
    // Up at once (and out to the distance the raised way allows); down again as the way clears,
    // eased like the distance.
    const float t = std::isfinite(easeOutTime) && easeOutTime > 0 ? easeOutTime : 0.0f;
    const bool rose = raise > mRaised + 1e-4f;
    if (raise >= mRaised || !(dt > 0) || t <= 0) mRaised = raise;
    else mRaised += (raise - mRaised) * (1.0f - std::exp(-dt / t));
    if (mRaised > 1e-4f) {
        allowed = clearTo(pivot, state.position + glm::vec3(0, mRaised, 0), r, least, own, mObstructed);
        state.position.y += mRaised;
    }

    const glm::vec3 toCam = state.position - pivot;
    const float wanted = glm::length(toCam);
    const glm::vec3 dir = toCam / wanted;
    if (mDistance < 0 || allowed <= mDistance || !(dt > 0) || rose) {
        mDistance = allowed; // pull in at once (and start where the camera is allowed to be)
    } else {
        mDistance = t > 0 ? mDistance + (allowed - mDistance) * (1.0f - std::exp(-dt / t)) : allowed;
    }
    mDistance = std::min(mDistance, wanted);
    state.position = pivot + dir * mDistance;
}

} // namespace sl
