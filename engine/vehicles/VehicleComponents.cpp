/*
 * Adds the two vehicle controller types to ComponentRegistry; neither is registered by this module
 * until registerAll() is called.
 */
#include "engine/vehicles/VehicleComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/vehicles/StandardCarController.h"
#include "engine/vehicles/VehicleController.h"

namespace sl {

void VehicleComponents::registerAll() {
    ComponentRegistry::add<VehicleController>();
    ComponentRegistry::add<StandardCarController>();
}

} // namespace sl
