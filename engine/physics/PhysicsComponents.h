#pragma once

namespace sl {

// Registers the physics module's component types with the ComponentRegistry.
class PhysicsComponents {
public:
    static void registerAll();
};

} // namespace sl
