#pragma once

namespace game {

// Registers the advertising behaviours with the component registry.
class AdsComponents {
public:
    static void registerAll();
};

} // namespace game
