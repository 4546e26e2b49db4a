/*
 * Registers Checkvehicle as a named operation; calling it changes nothing.
 */
#include "game/vehicles/Driver.h"

namespace game {

void Driver::describe(sl::Describer& d) { d.op("Checkvehicle", [this] { Checkvehicle(); }); }

} // namespace game
