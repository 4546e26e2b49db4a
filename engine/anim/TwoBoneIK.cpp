/*
 * Bends a two-bone chain with the law of cosines so that its end reaches a point. The solver
 * corrects the angles at root and mid within one bend plane, swings the chain onto the target
 * direction, optionally rolls it towards the pole, and last blends from the starting rotations.
 * The order matters, since later steps read joint positions that the earlier rotations moved.
 */
#include "engine/anim/TwoBoneIK.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace sl {

namespace {
// Expects unit vectors; the clamp stops rounding just past 1 from making acos return NaN.
float angleBetween(const glm::vec3& a, const glm::vec3& b) {
    return std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
}
} // namespace

void solveTwoBoneIK(Transform& root, Transform& mid, Transform& tip, const glm::vec3& target, const glm::vec3& pole,
                    float weight, bool turnToPole) {
    weight = std::clamp(weight, 0.0f, 1.0f);
    // A NaN weight passes through clamp and is caught by the negated test; one NaN or infinite
    // coordinate makes the whole sum non-finite.
    if (!(weight > 0.0f) || !std::isfinite(target.x + target.y + target.z)) return;
    constexpr float eps = 1e-4f;
    const glm::vec3 a = root.position(), b = mid.position(), c = tip.position();
    const float lab = glm::length(b - a), lcb = glm::length(c - b);
    if (lab < eps || lcb < eps) return;
    const glm::quat rootStart = root.rotation(), midStartLocal = mid.localRotation();

    // Limits the reach to triangles the bones can form: lengths 3 and 2 allow about 1 to 5, so a
    // target 9 away is solved almost straight.
    const float lat = std::clamp(glm::length(target - a), std::abs(lab - lcb) + eps, lab + lcb - eps);
    glm::vec3 ac = c - a;
    const float lac = glm::length(ac);
    if (lac < eps) return;
    ac /= lac;
    const glm::vec3 ab = (b - a) / lab, bc = (c - b) / lcb;
    glm::vec3 axis = glm::cross(ac, ab);
    // A nearly straight chain has no bend plane, so the pole supplies one; if the pole is on the
    // line too, an arbitrary perpendicular is used, avoiding a world axis almost parallel to ac.
    if (glm::length(axis) < 1e-3f) {
        axis = glm::cross(ac, pole - a);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(ac, std::abs(ac.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0));
    }
    axis = glm::normalize(axis);

    const float acab0 = angleBetween(ac, ab), babc0 = angleBetween(-ab, bc);
    // Bones of 3 and 4 with a reach of 5 give acos(0.6), about 53 degrees at the root, and 90
    // degrees at the mid joint on the next line.
    const float acab1 = std::acos(std::clamp((lcb * lcb - lab * lab - lat * lat) / (-2.0f * lab * lat), -1.0f, 1.0f));
    const float babc1 = std::acos(std::clamp((lat * lat - lab * lab - lcb * lcb) / (-2.0f * lab * lcb), -1.0f, 1.0f));

    root.setRotation(glm::angleAxis(acab1 - acab0, axis) * rootStart);
    mid.setRotation(glm::angleAxis(babc1 - babc0, axis) * mid.rotation());
    // Swing the bent chain so that the tip lies on the line to the target.
    const glm::vec3 toTip = tip.position() - a, toTarget = target - a;
    if (glm::length(toTip) > eps && glm::length(toTarget) > eps)
        root.setRotation(glm::rotation(glm::normalize(toTip), glm::normalize(toTarget)) * root.rotation());
    if (turnToPole) {
        // Turn the chain about the root-to-tip line (the tip stays) until the mid joint is in
        // the plane of that line and the pole, on the pole's side.
        const glm::vec3 line = tip.position() - a;
        if (glm::length(line) > eps) {
            const glm::vec3 n = glm::normalize(line);
            glm::vec3 toMid = mid.position() - a, toPole = pole - a;
            toMid -= n * glm::dot(toMid, n);
            toPole -= n * glm::dot(toPole, n);
            if (glm::length(toMid) > eps && glm::length(toPole) > eps) {
                toMid = glm::normalize(toMid);
                toPole = glm::normalize(toPole);
                // Both vectors were flattened onto the plane across n, so atan2 gives a signed
                // angle and the turn takes the shorter way round.
                const float angle = std::atan2(glm::dot(glm::cross(toMid, toPole), n), glm::dot(toMid, toPole));
                if (std::isfinite(angle)) root.setRotation(glm::angleAxis(angle, n) * root.rotation());
            }
        }
    }

    if (weight < 1.0f) {
        const glm::quat rootSolved = root.rotation(), midSolvedLocal = mid.localRotation();
        root.setRotation(glm::slerp(rootStart, rootSolved, weight));
        mid.setLocalRotation(glm::slerp(midStartLocal, midSolvedLocal, weight));
    }
}

} // namespace sl
