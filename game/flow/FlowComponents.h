#pragma once

namespace game {

// Registers the behaviours of level flow with the engine's component registry.
class FlowComponents {
public:
    static void registerAll();
};

} // namespace game
