/*
 * Hands its own object to the scene for delayed destruction.
 */
#include "game/flow/DestroyObject.h"

#include "engine/scene/Scene.h"

namespace game {

void DestroyObject::start() { scene().destroy(object(), 5.0f); }

} // namespace game
