#pragma once

namespace sl {

// Registers the virtual-camera component types with the ComponentRegistry.
class CameraComponents {
public:
    static void registerAll();
};

} // namespace sl
