#pragma once

namespace game {

// Registers the behaviours of shared game pieces with the engine's component registry.
class CoreComponents {
public:
    static void registerAll();
};

} // namespace game
