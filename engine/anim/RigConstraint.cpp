/*
 * Scales a constraint by its own and its nearest Rig's weight, and keeps it listed with the
 * scene's AnimationSystem while enabled.
 */
#include "engine/anim/RigConstraint.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Rig.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace sl {

float RigConstraint::effectiveWeight() const {
    // Non-finite weights count as 0, because std::clamp would pass NaN through.
    float w = std::isfinite(weight) ? std::clamp(weight, 0.0f, 1.0f) : 0.0f;
    if (const Rig* r = object().getComponentInParent<Rig>()) {
        if (!r->enabled()) return 0.0f;
        w *= std::isfinite(r->weight) ? std::clamp(r->weight, 0.0f, 1.0f) : 0.0f;
    }
    return w;
}

void RigConstraint::evaluate() {
    const float w = effectiveWeight();
    if (w > 0.0f) apply(w);
}

void RigConstraint::onEnable() {
    if (!mRegistered) {
        scene().system<AnimationSystem>().add(*this);
        mRegistered = true;
    }
}

void RigConstraint::onDisable() {
    if (mRegistered) {
        // The null check lets a constraint be disabled in a scene that has no AnimationSystem.
        if (auto* s = scene().findSystem<AnimationSystem>()) s->remove(*this);
        mRegistered = false;
    }
}

} // namespace sl
