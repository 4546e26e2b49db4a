/*
 * Feeds a chain of three objects, a target and an optional hint to the two-bone solver, then turns
 * the tip towards the target's rotation. Position and rotation have separate weights, both scaled
 * by w, so either can act alone.
 */
#include "engine/anim/TwoBoneIKConstraint.h"

#include "engine/anim/TwoBoneIK.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace sl {

void TwoBoneIKConstraint::describe(Describer& d) {
    d.field("weight", weight, {0, 1});
    d.field("root", root);
    d.field("mid", mid);
    d.field("tip", tip);
    d.field("target", target);
    d.field("hint", hint);
    d.field("targetPositionWeight", targetPositionWeight, {0, 1});
    d.field("targetRotationWeight", targetRotationWeight, {0, 1});
}

void TwoBoneIKConstraint::apply(float w) {
    SceneObject *r = root.get(), *m = mid.get(), *t = tip.get(), *g = target.get();
    if (!r || !m || !t || !g) return;
    const glm::vec3 goal = g->transform().position();
    glm::vec3 pole = m->transform().position();
    SceneObject* h = hint.get();
    if (h) pole = h->transform().position();
    const float pw = std::clamp(targetPositionWeight, 0.0f, 1.0f) * w;
    // Without a hint the pole is only the mid joint's own position, so the turn towards it is
    // switched off.
    solveTwoBoneIK(r->transform(), m->transform(), t->transform(), goal, pole, pw, h != nullptr);
    // The rotation follows the solve, because turning root and mid can carry the tip's world
    // rotation along.
    const float rw = std::clamp(targetRotationWeight, 0.0f, 1.0f) * w;
    if (rw > 0.0f) t->transform().setRotation(glm::slerp(t->transform().rotation(), g->transform().rotation(), rw));
}

} // namespace sl
