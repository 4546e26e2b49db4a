/*
 * Publishes the sound fields by name; the name used for matching is the object's.
 */
#include "game/player/FootStepCollection.h"

#include "engine/scene/SceneObject.h"

namespace game {

void FootStepCollection::describe(sl::Describer& d) {
    d.field("footstepSounds", footstepSounds);
    d.field("jumpSound", jumpSound);
    d.field("landSound", landSound);
}

} // namespace game
