#pragma once

namespace game {

// Registers the behaviours of enemies with the engine's component registry.
class AiComponents {
public:
    static void registerAll();
};

} // namespace game
