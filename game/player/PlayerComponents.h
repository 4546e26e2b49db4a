#pragma once

namespace game {

// Registers the behaviours of the player on foot with the engine's component registry.
class PlayerComponents {
public:
    static void registerAll();
};

} // namespace game
