/*
 * Rotates one object so that a chosen local axis faces the weighted mean position of several
 * others. The sources are averaged first, then the shortest arc from the axis's present direction
 * to that point is found, capped at maxAngle and finally scaled by w. Position is left alone.
 */
#include "engine/anim/MultiAimConstraint.h"

#include "engine/scene/SceneObject.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace sl {

void MultiAimConstraint::describe(Describer& d) {
    d.field("weight", weight, {0, 1});
    d.field("constrainedObject", constrainedObject);
    d.field("sourceObjects", sourceObjects);
    d.field("sourceWeights", sourceWeights, {0, 1});
    d.field("aimAxis", aimAxis, {-1, 1});
    d.field("maxAngle", maxAngle, {0, 180, "deg"});
}

void MultiAimConstraint::apply(float w) {
    SceneObject* o = constrainedObject.get();
    if (!o || glm::length(aimAxis) < 1e-6f) return;
    glm::vec3 target(0.0f);
    float total = 0;
    for (std::size_t i = 0; i < sourceObjects.size(); ++i) {
        SceneObject* s = sourceObjects[i].get();
        const float sw = i < sourceWeights.size() ? sourceWeights[i] : 1.0f;
        // The negated test skips a NaN weight as well as zero and negative ones.
        if (!s || !(sw > 0.0f)) continue;
        target += s->transform().position() * sw;
        total += sw;
    }
    if (total <= 0.0f) return;
    target /= total;
    Transform& t = o->transform();
    const glm::vec3 to = target - t.position();
    if (glm::length(to) < 1e-5f) return;
    const glm::vec3 from = glm::normalize(t.rotation() * glm::normalize(aimAxis));
    glm::quat q = glm::rotation(from, glm::normalize(to));
    const float limit = glm::radians(std::clamp(maxAngle, 0.0f, 180.0f));
    const float angle = glm::angle(q);
    // Slerp from identity keeps the turn's axis and shortens its angle: a 90 degree turn with
    // maxAngle 30 is scaled by 1/3.
    if (angle > limit && angle > 1e-6f) q = glm::slerp(glm::quat(1, 0, 0, 0), q, limit / angle);
    t.setRotation(glm::slerp(glm::quat(1, 0, 0, 0), q, w) * t.rotation());
}

} // namespace sl
