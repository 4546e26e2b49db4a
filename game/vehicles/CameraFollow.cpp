/*
 * Moves the camera towards its target by a fraction of the remaining distance and rotation each
 * step, so it eases in.
 */
#include "game/vehicles/CameraFollow.h"

#include "engine/scene/Scene.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace game {

void CameraFollow::describe(sl::Describer& d) {
    d.field("offset", offset, {-1000, 1000, "m"});
    d.field("target", target);
    d.field("translateSpeed", translateSpeed, {0, 1000});
    d.field("rotationSpeed", rotationSpeed, {0, 1000});
}

void CameraFollow::physicsStep() {
    sl::SceneObject* t = target.get();
    if (!t) return;
    const float dt = scene().time().deltaTime();
    const glm::vec3 goal = t->transform().transformPoint(offset);
    // A speed of 10 and a step of 0.02 s close 0.2 of the gap; the upper limit of 1 prevents
    // overshoot.
    const float k = std::clamp(translateSpeed * dt, 0.0f, 1.0f);
    sl::Transform& me = transform();
    // A NaN passes through the clamp and would spoil the position for good.
    if (std::isfinite(k)) me.setPosition(me.position() + (goal - me.position()) * k);
    const float r = std::clamp(rotationSpeed * dt, 0.0f, 1.0f);
    if (std::isfinite(r)) me.setRotation(glm::slerp(me.rotation(), t->transform().rotation(), r));
}

} // namespace game
