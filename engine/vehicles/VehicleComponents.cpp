#include "engine/vehicles/VehicleComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/vehicles/DoorHinge.h"
#include "engine/vehicles/Lamp.h"
#include "engine/vehicles/PoliceLights.h"
#include "engine/vehicles/StandardCarController.h"
#include "engine/vehicles/VehicleController.h"

namespace sl {

void VehicleComponents::registerAll() {
    ComponentRegistry::add<Lamp>();
    ComponentRegistry::add<DoorHinge>();
    ComponentRegistry::add<VehicleController>();
    ComponentRegistry::add<PoliceLights>();
    ComponentRegistry::add<StandardCarController>();
}

} // namespace sl
