/*
 * Re-places this object at each update; without a player it stays where it is.
 */
#include "game/player/CameraTarget.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace game {

void CameraTarget::update() {
    if (sl::SceneObject* p = player.get()) transform().setPosition(p->transform().position() + glm::vec3(-1, 2, 0));
}

} // namespace game
