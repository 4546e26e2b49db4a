#pragma once

namespace game {

// Registers the behaviours of items and the inventory with the engine's component registry.
class InventoryComponents {
public:
    static void registerAll();
};

} // namespace game
