#include "game/vehicles/Vehicle.h"

namespace game {

// The seat list is not described: the level data of the cars does not use it.
void Vehicle::describe(sl::Describer& d) {
    d.field("speed", speed);
    d.field("TimeToGoInVehicle", TimeToGoInVehicle);
    d.field("Maxspeed", Maxspeed);
    d.field("torque", torque);
}

} // namespace game
