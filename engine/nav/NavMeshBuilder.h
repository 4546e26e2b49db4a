#pragma once

#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavMeshBuildInput.h"

#include <string>
#include <vector>

namespace sl {

// Bakes static geometry into the data of a one-tile Detour navigation mesh: voxelises the
// triangles and boxes, keeps the floors an agent of the settings' size fits on, removes the
// insides and footprints of solid boxes, and builds polygons with height detail.
class NavMeshBuilder {
public:
    struct Stats {
        int gridWidth = 0, gridHeight = 0; // voxels
        int polygons = 0;
        std::size_t bytes = 0;
    };
    // The bytes dtNavMesh::init takes. False, `out` empty and `error` set when the input or the
    // settings are invalid, there is nothing walkable, or the mesh exceeds one tile's limits.
    static bool build(const NavMeshBuildInput& input, const NavBuildSettings& settings, std::vector<unsigned char>& out,
                      std::string& error, Stats* stats = nullptr);
};

} // namespace sl
