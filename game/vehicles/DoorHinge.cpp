/*
 * Awake stores the shut rotation; each lateUpdate reads the Animator's parameter, moves angle
 * toward the open or shut goal and applies it on top of that stored rotation.
 */
#include "game/vehicles/DoorHinge.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace game {

void DoorHinge::describe(sl::Describer& d) {
    d.field("parameter", parameter);
    d.field("openAngle", openAngle, {-180, 180, "deg"});
    d.field("speed", speed, {0, 10000, "deg/s"});
    d.field("angle", angle, {-180, 180, "deg"});
}

void DoorHinge::awake() { mShut = transform().localRotation(); }

void DoorHinge::lateUpdate() {
    const sl::Animator* a = object().getComponentInParent<sl::Animator>();
    const bool open = a && a->hasParameter(parameter) && a->getBool(parameter);
    const float goal = open && std::isfinite(openAngle) ? openAngle : 0.0f;
    const float step = (std::isfinite(speed) ? std::max(0.0f, speed) : 0.0f) * scene().time().deltaTime();
    // The clamp prevents overshoot: at 180 degrees per second and 0.02 s frames a step is 3.6
    // degrees, so 70 is reached on the 20th.
    angle += std::clamp(goal - angle, -step, step);
    transform().setLocalRotation(mShut * glm::angleAxis(glm::radians(angle), glm::vec3(0, 1, 0)));
}

} // namespace game
