/*
 * Adds both component types to the registry in one call, so callers need neither class's header.
 */
#include "engine/nav/NavComponents.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/scene/ComponentRegistry.h"

namespace sl {

void NavComponents::registerAll() {
    ComponentRegistry::add<NavMeshAgent>();
    ComponentRegistry::add<NavMeshSettings>();
}

} // namespace sl
