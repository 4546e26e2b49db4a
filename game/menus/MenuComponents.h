#pragma once

namespace game {

// Registers the behaviours of the menus, settings and HUD layout with the component registry.
class MenuComponents {
public:
    static void registerAll();
};

} // namespace game
