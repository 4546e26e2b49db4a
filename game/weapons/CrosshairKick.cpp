/*
 * Opens the crosshair's arms according to the progress of the recoil animation. start records each
 * arm's rest position and outward direction; lateUpdate turns the state's normalized time into a
 * kick, adds the bloom left from earlier shots, and sets each arm afresh from its rest position,
 * so offsets do not pile up.
 */
#include "game/weapons/CrosshairKick.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace game {

void CrosshairKick::describe(sl::Describer& d) {
    d.field("animator", animator);
    d.field("spread", spread, {0, 10000, "px"});
    d.field("bloomPerShot", bloomPerShot, {0, 200, "px"});
    d.field("maxBloom", maxBloom, {0, 400, "px"});
    d.field("bloomRecovery", bloomRecovery, {0, 10000, "px/s"});
}

void CrosshairKick::start() {
    mArms.clear();
    for (sl::Transform* child : transform().children()) {
        sl::RectTransform* r = child->object().getComponent<sl::RectTransform>();
        if (!r) continue;
        const glm::vec2 rest = r->anchoredPosition;
        const float len = glm::length(rest);
        // This also keeps the division by len below away from zero.
        if (len < 0.5f) continue; // the centre dot stays where it is
        mArms.push_back({r, rest, rest / len});
    }
}

void CrosshairKick::lateUpdate() {
    float kick = 0.0f;
    if (const sl::Animator* a = animator.get(); a && a->hasController()) {
        const sl::AnimatorStateInfo s = a->getCurrentStateInfo(0);
        // Falls from 1 to 0 over the state: a quarter of the way through, kick is 0.75 and a
        // spread of 9 gives 6.75 pixels.
        if (s.name.rfind("recoil_", 0) == 0) kick = 1.0f - std::clamp(s.normalizedTime, 0.0f, 1.0f);
    }
    // A shot restarts the recoil state: the kick jumps back up.
    const bool shot = kick > mLastKick + 0.05f;
    mLastKick = kick;
    mBloom = std::max(0.0f, mBloom - bloomRecovery * scene().time().deltaTime());
    // Added after the decay, so a shot's own bloom is not reduced in its first frame.
    if (shot) mBloom = std::min(maxBloom, mBloom + bloomPerShot);
    mCurrent = spread * kick + mBloom;
    for (const Arm& arm : mArms)
        if (sl::RectTransform* r = arm.rect.get()) r->anchoredPosition = arm.rest + arm.out * mCurrent;
}

} // namespace game
