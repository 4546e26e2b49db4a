/*
 * Each frame picks the live virtual camera, updates the active ones, blends when the choice has
 * changed and writes the result to the output camera. Impulses are kept beside this and run on
 * scaled time, while blends run on real time. The player's field of view is one value shared by
 * all brains and is applied at the final write, so the stored states stay in plain lens degrees.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sl {

VirtualCamera* CameraBrain::liveCamera() const { return mLive.get(); }

void CameraBrain::addCamera(VirtualCamera& c) {
    for (auto& h : mCameras)
        if (h.get() == &c) return;
    mCameras.emplace_back(&c);
}

void CameraBrain::addImpulse(const glm::vec3& velocity, float frequency, float duration) {
    mImpulses.push_back({velocity, frequency, duration, double(mScene.time().time())});
}

glm::vec3 CameraBrain::impulseDisplacement() const {
    glm::vec3 sum(0.0f);
    const double now = mScene.time().time();
    for (const Impulse& i : mImpulses) {
        const float t = float(now - i.start);
        if (t < 0 || t >= i.duration) continue;
        // Fades with the square of the time left: halfway through, a quarter of the strength
        // remains. The cosine starts at 1, so the kick is at full strength from the start.
        const float env = (1.0f - t / i.duration) * (1.0f - t / i.duration);
        sum += i.velocity * env * std::cos(2.0f * std::numbers::pi_v<float> * i.frequency * t);
    }
    return sum;
}

VirtualCamera* CameraBrain::chooseLive() {
    // Dead handles go first, so the loop below can use each pointer without a null check.
    std::erase_if(mCameras, [](const Handle<VirtualCamera>& h) { return !h.get() || h->destroyed(); });
    VirtualCamera* best = nullptr;
    for (auto& h : mCameras) {
        VirtualCamera* c = h.get();
        if (!c->activeForHooks()) continue;
        if (c->priority != c->mSeenPriority) c->restamp(); // a new priority counts as an activation
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->mStamp > best->mStamp))
            best = c;
    }
    return best;
}

Camera* CameraBrain::findOutput() {
    // An explicitly set camera wins as it is, without the enabled and tag checks made below.
    if (Camera* c = outputCamera.get()) return c;
    if (Camera* c = mFoundOutput.get(); c && c->isActiveAndEnabled() && c->object().compareTag("MainCamera")) return c;
    mFoundOutput = nullptr;
    std::vector<SceneObject*> tagged;
    mScene.findAllWithTag("MainCamera", tagged);
    for (SceneObject* o : tagged)
        if (Camera* c = o->getComponent<Camera>(); c && c->isActiveAndEnabled()) {
            mFoundOutput = c;
            return c;
        }
    return nullptr;
}

void CameraBrain::afterLateUpdate() {
    const double now = mScene.time().time();
    std::erase_if(mImpulses, [now](const Impulse& i) { return now - i.start >= i.duration; });

    VirtualCamera* live = chooseLive();
    const float dt = mScene.time().deltaTime();
    // Standby cameras update too, so one that becomes live already has a current state to blend
    // towards.
    for (auto& h : mCameras)
        if (VirtualCamera* c = h.get(); c && c->activeForHooks()) c->updateCamera(dt);

    if (live != mLive.get()) {
        if (live && mHadLive && blendTime > 0 && std::isfinite(blendTime)) {
            // The last output may itself be partway through a blend, so an interrupted blend
            // continues from there without a jump.
            mBlendFrom = mOutput;
            mBlendElapsed = 0;
            mBlendDuration = blendTime;
        } else {
            mBlendElapsed = mBlendDuration = 0;
        }
        mLive = live;
        if (live) mHadLive = true;
    } else if (isBlending()) {
        mBlendElapsed += mScene.time().unscaledDeltaTime();
    }
    if (!live) return; // nothing to follow: the main camera stays where it is

    CameraState out = live->state();
    if (isBlending()) {
        const float t = std::clamp(mBlendElapsed / mBlendDuration, 0.0f, 1.0f);
        const float e = t * t * (3.0f - 2.0f * t);
        out.position = glm::mix(mBlendFrom.position, out.position, e);
        out.rotation = glm::slerp(mBlendFrom.rotation, out.rotation, e);
        out.fieldOfView = mBlendFrom.fieldOfView + (out.fieldOfView - mBlendFrom.fieldOfView) * e;
    }
    // Stored before the player's setting is applied; otherwise the next blend would start from an
    // adjusted angle and be adjusted again.
    mOutput = out;
    if (Camera* cam = findOutput()) {
        cam->transform().setPositionAndRotation(out.position, out.rotation);
        cam->fieldOfView = applyPlayerFieldOfView(out.fieldOfView);
        if (live->overrideCullingMask) cam->cullingMask = live->cullingMask;
    }
}

namespace {
float gPlayerFov = 60.0f;
}

void CameraBrain::setPlayerFieldOfView(float degrees) {
    gPlayerFov = std::isfinite(degrees) ? std::clamp(degrees, 30.0f, 120.0f) : 60.0f;
}

float CameraBrain::playerFieldOfView() { return gPlayerFov; }

float CameraBrain::applyPlayerFieldOfView(float lens) {
    // The exact comparison works because the default and the fallback are the literal 60, and it
    // returns the lens without rounding.
    if (gPlayerFov == 60.0f || !std::isfinite(lens)) return lens;
    const float half = glm::radians(0.5f);
    // Zoom scales with the tangent of the half angle, not with the angle. At a setting of 90, k is
    // about 1.73, so a 60 degree lens becomes 90 and a 30 degree lens about 49.8.
    const float k = std::tan(gPlayerFov * half) / std::tan(60.0f * half);
    return std::clamp(glm::degrees(2.0f * std::atan(std::tan(lens * half) * k)), 1.0f, 179.0f);
}

} // namespace sl
