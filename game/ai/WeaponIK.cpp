/*
 * Solves the aim on copies of the bones' world poses and writes the result to the transforms once.
 * At start the bone names from the level data become humanBones, and their transforms are looked
 * up so that humanBones, boneTransform and mBones share one index. In each lateUpdate, Aim gets
 * its point from GetTargetPosition, corrects the copied chain over several passes and sets the
 * turned bones. The hands take hold only after that, because the gun has to be in its final pose
 * first.
 */
#include "game/ai/WeaponIK.h"

#include "game/ai/AiHands.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Log.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// Clamping the cosine keeps rounding from pushing it just past 1, where acos returns NaN. A
// zero-length vector counts as an angle of 0.
float angleDeg(const glm::vec3& a, const glm::vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la <= 0 || lb <= 0) return 0;
    return glm::degrees(std::acos(std::clamp(glm::dot(a / la, b / lb), -1.0f, 1.0f)));
}

// Spherical interpolation of two directions; lengths interpolate linearly.
glm::vec3 slerpDir(const glm::vec3& a, const glm::vec3& b, float t) {
    const float la = glm::length(a), lb = glm::length(b);
    // Without a direction at one end there is no angle to turn through, so a linear blend stands
    // in.
    if (la <= 1e-9f || lb <= 1e-9f) return glm::mix(a, b, t);
    const glm::vec3 ua = a / la, ub = b / lb;
    const float cosA = std::clamp(glm::dot(ua, ub), -1.0f, 1.0f);
    const float omega = std::acos(cosA);
    glm::vec3 u;
    // Nearly parallel directions bring sin(omega) close to zero, and the general formula below
    // divides by it.
    if (omega < 1e-5f) u = ua;
    else if (std::abs(omega - glm::pi<float>()) < 1e-4f) {
        // opposite: turn about any axis across them
        glm::vec3 axis = glm::cross(ua, glm::vec3(0, 1, 0));
        // When ua is itself nearly vertical its cross product with the up axis vanishes, so the x
        // axis is used instead.
        if (glm::length(axis) < 1e-4f) axis = glm::cross(ua, glm::vec3(1, 0, 0));
        u = glm::angleAxis(omega * t, glm::normalize(axis)) * ua;
    } else {
        const float s = std::sin(omega);
        u = ua * (std::sin((1 - t) * omega) / s) + ub * (std::sin(t * omega) / s);
    }
    return u * glm::mix(la, lb, t);
}

glm::quat fromToRotation(const glm::vec3& from, const glm::vec3& to) {
    const float lf = glm::length(from), lt = glm::length(to);
    if (lf <= 1e-9f || lt <= 1e-9f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 a = from / lf, b = to / lt;
    const float d = glm::dot(a, b);
    // Opposite vectors have a zero cross product and so give no axis; any axis across them serves
    // for the half turn.
    if (d < -0.999999f) {
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), a);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(glm::vec3(0, 1, 0), a);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const glm::vec3 c = glm::cross(a, b);
    // The cross product has length sin and 1 + d is 1 + cos, so normalizing yields the half-angle
    // quaternion without trigonometry. At 90 degrees, (1, axis) becomes (0.707, 0.707 * axis).
    return glm::normalize(glm::quat(1 + d, c.x, c.y, c.z));
}
} // namespace

void WeaponIK::describe(sl::Describer& d) {
    d.field("targetTransform", targetTransform);
    d.field("aimTransform", aimTransform);
    d.field("targetOffset", targetOffset, {-100, 100, "m"});
    d.field("iterations", iterations, {0, kMaxIterations});
    d.field("weight", weight, {0, 1});
    d.field("angleLimit", angleLimit, {0, 180, "deg"});
    d.field("distanceLimit", distanceLimit, {0, 1000, "m"});
    // A chain built in code has no names yet, so they are derived from it before the fields are
    // described.
    if (mBoneNames.empty() && !humanBones.empty()) syncChain();
    d.field("humanBones", mBoneNames);
    d.field("humanBoneWeights", mBoneWeights, {0, 1});
}

void WeaponIK::syncChain() {
    mBoneNames.clear();
    mBoneWeights.clear();
    for (const HumanBone& b : humanBones) {
        mBoneNames.push_back(sl::humanBoneName(b.bone));
        mBoneWeights.push_back(b.weight);
    }
}

void WeaponIK::start() {
    // Names from the level data replace whatever humanBones held; without names, a chain set in
    // code stays.
    if (!mBoneNames.empty()) {
        humanBones.clear();
        for (std::size_t i = 0; i < mBoneNames.size(); ++i) {
            HumanBone hb;
            if (!sl::humanBoneFromName(mBoneNames[i], hb.bone)) {
                sl::Log::write("WeaponIK " + object().path() + ": '" + mBoneNames[i] + "' is not a bone; left out of the chain");
                continue;
            }
            hb.weight = i < mBoneWeights.size() ? mBoneWeights[i] : 1.0f;
            humanBones.push_back(hb);
        }
    }
    mHands = object().getComponent<AiHands>();
    boneTransform.clear();
    sl::Animator* anim = object().getComponentInChildren<sl::Animator>();
    mBones.clear();
    for (const HumanBone& b : humanBones) {
        sl::Transform* t = anim ? anim->getBoneTransform(b.bone) : nullptr;
        // A bone that is not found still takes an empty slot, so that later bones keep the index
        // of their weight.
        boneTransform.push_back(t);
        mBones.emplace_back(t ? &t->object() : nullptr);
    }
}

void WeaponIK::lateUpdate() {
    Aim();
    if (AiHands* hands = mHands.get()) hands->hold();
}

// Blends the direction to the target towards the muzzle's forward by blendOut. With the default
// limits, a target 120 degrees off gives (120 - 90) / 50 = 0.6 up to 1.5 m away; at 2.1 m the
// distance term takes that 0.6 off again and the target is aimed at in full. Both handles are
// dereferenced unchecked, so callers must test them first, as Aim does.
glm::vec3 WeaponIK::GetTargetPosition() const {
    const glm::vec3 aimPos = aimTransform->transform().position();
    const glm::vec3 td = targetTransform->transform().position() + targetOffset - aimPos;
    const glm::vec3 ad = aimTransform->transform().forward();
    float blendOut = 0;
    const float a = angleDeg(td, ad);
    if (a > angleLimit) blendOut += (a - angleLimit) / 50;
    const float dist = glm::length(td);
    if (dist > distanceLimit) blendOut += distanceLimit - dist;
    const glm::vec3 dir = slerpDir(td, ad, std::clamp(blendOut, 0.0f, 1.0f));
    return aimPos + dir;
}

// Applies one correction directly to a live bone; Aim does the same arithmetic on its pose copies
// instead.
void WeaponIK::AimAtTarget(sl::Transform& bone, const glm::vec3& targetPosition, float w) {
    sl::Transform& aim = aimTransform->transform();
    const glm::vec3 ad = aim.forward();
    const glm::vec3 td = targetPosition - aim.position();
    const glm::quat q = fromToRotation(ad, td);
    w = std::clamp(w, 0.0f, 1.0f);
    if (w <= 0) return; // no weight: the bone keeps its animated pose exactly
    const glm::quat blended = glm::slerp(glm::quat(1, 0, 0, 0), q, w);
    bone.setRotation(glm::normalize(blended * bone.rotation()));
}

void WeaponIK::Aim() {
    if (!aimTransform || !targetTransform) return;
    // Taken once, from the animated muzzle pose, so the blend does not shift while the passes turn
    // the chain.
    const glm::vec3 target = GetTargetPosition();
    for (std::size_t i = 0; i < boneTransform.size() && i < mBones.size(); ++i)
        boneTransform[i] = mBones[i] ? &mBones[i]->transform() : nullptr; // a removed bone drops out
    const std::size_t n = std::min(boneTransform.size(), humanBones.size());
    // The passes run on a copy of the chain's world poses: turning a bone about its pivot turns
    // the muzzle and the chain bones below it the same way, so the result equals turning the
    // transforms one by one, without re-deriving the hierarchy after every correction.
    mPose.resize(n);
    sl::Transform& aim = aimTransform->transform();
    glm::vec3 aimPos = aim.position(), aimFwd = aim.forward();
    for (std::size_t i = 0; i < n; ++i) {
        ChainPose& p = mPose[i];
        p.t = boneTransform[i];
        if (!p.t) continue;
        p.position = p.t->position();
        p.rotation = p.t->rotation();
        p.moved = false;
        // A chain bone that does not carry the muzzle is still turned, but must leave the running
        // aim alone.
        p.movesAim = aim.isChildOf(*p.t) || &aim == p.t;
        p.below.clear();
        for (std::size_t j = 0; j < n; ++j)
            if (j != i && boneTransform[j] && boneTransform[j]->isChildOf(*p.t)) p.below.push_back(j);
    }
    // Capped here too: code may set the field past what data may.
    const int passes = std::clamp(iterations, 0, kMaxIterations);
    // Each bone starts from the aim the one before it left, so partial weights close in on the
    // target over the passes. For a single bone pivoting at the muzzle with weight 0.5, an error
    // of 40 degrees falls to 20, then 10, then 5.
    for (int it = 0; it < passes; ++it)
        for (std::size_t i = 0; i < n; ++i) {
            ChainPose& p = mPose[i];
            if (!p.t) continue;
            const float w = std::clamp(humanBones[i].weight * weight, 0.0f, 1.0f);
            if (w <= 0) continue;
            const glm::quat q = glm::slerp(glm::quat(1, 0, 0, 0), fromToRotation(aimFwd, target - aimPos), w);
            p.rotation = glm::normalize(q * p.rotation);
            p.moved = true;
            if (p.movesAim) {
                aimPos = p.position + q * (aimPos - p.position);
                aimFwd = q * aimFwd;
            }
            // The list holds descendants at any depth, not just direct children, so one loop
            // carries the whole chain below along.
            for (std::size_t j : p.below) {
                mPose[j].position = p.position + q * (mPose[j].position - p.position);
                mPose[j].rotation = glm::normalize(q * mPose[j].rotation);
                mPose[j].moved = true;
            }
        }
    // Write back from the top of the hierarchy down, so that each bone's world rotation is set
    // under its final parent.
    for (std::size_t done = 0, pass = 0; done < n && pass <= n; ++pass)
        for (std::size_t i = 0; i < n; ++i) {
            ChainPose& p = mPose[i];
            if (!p.t || !p.moved) continue;
            bool parentPending = false;
            for (std::size_t j = 0; j < n; ++j)
                if (j != i && mPose[j].moved && mPose[j].t && p.t->isChildOf(*mPose[j].t)) parentPending = true;
            // Setting a parent later would swing this bone away from the world rotation just given
            // to it, so it waits for a later pass.
            if (parentPending) continue;
            p.t->setRotation(p.rotation);
            p.moved = false;
            // Missing or unturned bones are never counted here, so done may not reach n; the limit
            // on pass then ends the loop.
            ++done;
        }
}

} // namespace game
