#pragma once

namespace sl {

// Registers the animation module's component types with the ComponentRegistry.
class AnimComponents {
public:
    static void registerAll();
};

} // namespace sl
