/*
 * Adds the vehicle behaviours to the engine's component registry in one call, registerAll(). Each
 * class is named as a template argument, so its header is included here.
 */
#include "game/vehicles/VehicleComponents.h"

#include "game/vehicles/CameraFollow.h"
#include "game/vehicles/CarAnimationEvents.h"
#include "game/vehicles/CarAnimations.h"
#include "game/vehicles/CarComponent.h"
#include "game/vehicles/CarHit.h"
#include "game/vehicles/CarInputControl.h"
#include "game/vehicles/DoorHinge.h"
#include "game/vehicles/Driver.h"
#include "game/vehicles/EnterExitCar.h"
#include "game/vehicles/InputCarSystem.h"
#include "game/vehicles/Lamp.h"
#include "game/vehicles/PoliceLights.h"
#include "game/vehicles/Vehicle.h"

#include "engine/scene/ComponentRegistry.h"

namespace game {

// Has to run before anything looks these types up in the registry. A new vehicle behaviour needs
// its own add line here as well as its include above; the SL_COMPONENT line in its class does not
// replace this list.
void VehicleComponents::registerAll() {
    sl::ComponentRegistry::add<CarInputControl>();
    sl::ComponentRegistry::add<InputCarSystem>();
    sl::ComponentRegistry::add<CarHit>();
    sl::ComponentRegistry::add<EnterExitCar>();
    sl::ComponentRegistry::add<CarComponent>();
    sl::ComponentRegistry::add<CarAnimations>();
    sl::ComponentRegistry::add<CarAnimationEvents>();
    sl::ComponentRegistry::add<CameraFollow>();
    sl::ComponentRegistry::add<Vehicle>();
    sl::ComponentRegistry::add<Driver>();
    sl::ComponentRegistry::add<Lamp>();
    sl::ComponentRegistry::add<DoorHinge>();
    sl::ComponentRegistry::add<PoliceLights>();
}

} // namespace game
