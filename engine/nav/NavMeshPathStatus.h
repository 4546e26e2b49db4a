#pragma once

namespace sl {

// How far an agent's current path goes.
enum class NavMeshPathStatus {
    Complete, // it ends at the destination (or at the mesh point right under/next to it)
    Partial,  // the destination cannot be reached: it ends at the nearest reachable point
    Invalid,  // no path: the agent or the destination is off the navigation mesh
};

const char* pathStatusName(NavMeshPathStatus s);

} // namespace sl
