/*
 * Registers HumanoidRagdoll, the one behaviour that registerAll adds to the registry.
 */
#include "game/core/CoreComponents.h"

#include "game/core/HumanoidRagdoll.h"

#include "engine/scene/ComponentRegistry.h"

namespace game {

void CoreComponents::registerAll() {
    sl::ComponentRegistry::add<HumanoidRagdoll>();
}

} // namespace game
