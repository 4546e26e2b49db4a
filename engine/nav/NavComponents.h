#pragma once

namespace sl {

// Registers the navigation components (NavMeshAgent, NavMeshSettings) with the ComponentRegistry.
class NavComponents {
public:
    static void registerAll();
};

} // namespace sl
