#pragma once

namespace game {

// Registers every game behaviour with the engine's component registry (for the level loader and
// template copies), and names the game's layers. Each subsystem folder registers its own.
class GameComponents {
public:
    static void registerAll();
};

} // namespace game
