#pragma once

namespace sl {

// Registers every engine component type with sl::ComponentRegistry (each module's
// <Module>Components::registerAll()), so that level files can name them. Safe to call twice.
class EngineComponents {
public:
    static void registerAll();
};

} // namespace sl
