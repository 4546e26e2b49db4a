/*
 * Places one object at a weighted blend of poses derived from its sources. captureOffsets stores
 * the object's pose in each source's frame; apply rebuilds a candidate pose per source, averages
 * them and blends from the current pose by w. Offsets match sources by index and are retaken when
 * the counts differ, so swapping a source at the same count needs a call to captureOffsets.
 */
#include "engine/anim/MultiParentConstraint.h"

#include "engine/scene/Log.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace sl {

void MultiParentConstraint::describe(Describer& d) {
    d.field("weight", weight, {0, 1});
    d.field("constrainedObject", constrainedObject);
    d.field("sourceObjects", sourceObjects);
    d.field("sourceWeights", sourceWeights, {0, 1});
    d.field("maintainOffset", maintainOffset);
}

void MultiParentConstraint::setSourceWeight(int index, float w) {
    if (index < 0 || index >= int(sourceObjects.size()) || !std::isfinite(w)) {
        Log::write("MultiParentConstraint " + object().path() + ": no source " + std::to_string(index));
        return;
    }
    // New entries start at 0, which is what a missing entry counts as, so growing the list leaves
    // the blend unchanged.
    if (int(sourceWeights.size()) < int(sourceObjects.size())) sourceWeights.resize(sourceObjects.size(), 0.0f);
    sourceWeights[index] = std::clamp(w, 0.0f, 1.0f);
}

float MultiParentConstraint::getSourceWeight(int index) const {
    return index >= 0 && index < int(sourceWeights.size()) ? sourceWeights[index] : 0.0f;
}

void MultiParentConstraint::captureOffsets() {
    mOffsets.assign(sourceObjects.size(), Offset{});
    mCaptured = true;
    SceneObject* o = constrainedObject.get();
    if (!o) return;
    const glm::vec3 p = o->transform().position();
    const glm::quat r = o->transform().rotation();
    for (std::size_t i = 0; i < sourceObjects.size(); ++i) {
        SceneObject* s = sourceObjects[i].get();
        if (!s) continue;
        const glm::quat inv = glm::inverse(s->transform().rotation());
        // Undoing the source's rotation makes the offset turn with the source later; its scale
        // plays no part.
        mOffsets[i].position = inv * (p - s->transform().position());
        mOffsets[i].rotation = inv * r;
    }
}

void MultiParentConstraint::apply(float w) {
    SceneObject* o = constrainedObject.get();
    if (!o) return;
    if (!mCaptured || mOffsets.size() != sourceObjects.size()) captureOffsets();
    glm::vec3 pos(0.0f);
    // All zeros rather than identity, because this is a running sum that is normalized after the
    // loop.
    glm::quat rot(0, 0, 0, 0);
    float total = 0;
    glm::quat first(1, 0, 0, 0);
    bool haveFirst = false;
    for (std::size_t i = 0; i < sourceObjects.size(); ++i) {
        SceneObject* s = sourceObjects[i].get();
        const float sw = i < sourceWeights.size() && std::isfinite(sourceWeights[i]) ? sourceWeights[i] : 0.0f;
        if (!s || !(sw > 0.0f)) continue;
        const Transform& st = s->transform();
        glm::vec3 p = st.position();
        glm::quat r = st.rotation();
        if (maintainOffset) {
            p += r * mOffsets[i].position;
            r = r * mOffsets[i].rotation;
        }
        if (!haveFirst) {
            first = r;
            haveFirst = true;
        }
        // r and -r are the same rotation, but opposite signs would cancel in the sum, so each is
        // flipped to the side of the first.
        if (glm::dot(first, r) < 0) r = -r;
        pos += p * sw;
        rot = glm::quat(rot.w + r.w * sw, rot.x + r.x * sw, rot.y + r.y * sw, rot.z + r.z * sw);
        total += sw;
    }
    if (total <= 0.0f) return;
    // Weights need not add up to 1: x positions 0 and 3 with weights 0.5 and 0.25 give 0.75 / 0.75
    // = 1.
    pos /= total;
    rot = glm::normalize(rot);
    Transform& t = o->transform();
    if (w >= 1.0f) t.setPositionAndRotation(pos, rot);
    else t.setPositionAndRotation(glm::mix(t.position(), pos, w), glm::slerp(t.rotation(), rot, w));
}

} // namespace sl
