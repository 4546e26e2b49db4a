#pragma once

namespace game {

// The water-effect rendering: its render feature and the behaviours that feed the mask.
class RenderComponents {
public:
    static void registerAll();
};

} // namespace game
