/*
 * Copies the player's position and yaw onto this object each update. `offset` is added in world
 * axes, so it does not swing round as the player turns.
 */
#include "game/flow/MinMapFollow.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace game {

void MinMapFollow::describe(sl::Describer& d) {
    d.field("Player", Player);
    d.field("offset", offset, {-10000, 10000, "m"});
}

void MinMapFollow::update() {
    sl::SceneObject* p = Player.get();
    if (!p) return;
    const float yaw = p->transform().eulerAngles().y;
    transform().setPositionAndRotation(p->transform().position() + offset, sl::Transform::fromEuler({90.0f, yaw, 0.0f}));
}

} // namespace game
