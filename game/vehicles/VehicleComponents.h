#pragma once

namespace game {

// Registers the vehicle subsystem's behaviours.
class VehicleComponents {
public:
    static void registerAll();
};

} // namespace game
