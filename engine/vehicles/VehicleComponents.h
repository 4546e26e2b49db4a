#pragma once

namespace sl {

// Registers the vehicles module's component types with the ComponentRegistry.
class VehicleComponents {
public:
    static void registerAll();
};

} // namespace sl
