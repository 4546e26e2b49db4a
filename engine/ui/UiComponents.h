#pragma once

namespace sl {

// Registers the UI toolkit's component types with the ComponentRegistry.
class UiComponents {
public:
    static void registerAll();
};

} // namespace sl
