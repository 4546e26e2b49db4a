#pragma once

namespace game {

// Registers the behaviours of guns and weapon slots with the engine's component registry.
class WeaponComponents {
public:
    static void registerAll();
};

} // namespace game
