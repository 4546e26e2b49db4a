#include "game/vehicles/Vehicle.h"

namespace game {

// The seat list is not described: the level data of the cars does not use it.
void Vehicle::describe(sl::Describer& d) {
    d.field("speed", speed, {-100000, 100000});
    d.field("TimeToGoInVehicle", TimeToGoInVehicle, {0, 60, "s"});
    d.field("Maxspeed", Maxspeed, {0, 100000});
    d.field("torque", torque, {0, 1000000});
}

} // namespace game
