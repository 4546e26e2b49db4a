#pragma once

#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavMeshBuildInput.h"

#include <string>
#include <vector>

namespace sl {

// Bakes static geometry into the data of a Detour navigation mesh (NavMesh::fromData reads it):
// voxelises the triangles and boxes, keeps the floors an agent of the settings' size fits on,
// removes the insides and footprints of solid boxes, and builds polygons with height detail.
//
// A large level's ground is cut into square tiles that are baked independently on worker
// threads; each worker has its own Recast context, and the result does not depend on how many
// there are.
class NavMeshBuilder {
public:
    struct Options {
        // Tile side in voxels (16..1024); 0 bakes the whole level as one tile.
        int tileCells = 128;
        // A level whose grid is at most this many voxels on both sides bakes as one tile all the
        // same: a bake that small takes a few tenths of a second on one core, and its mesh (with
        // the paths agents take on it, and so every recorded play of the level) stays as the
        // one-tile bake makes it. 0 tiles every level.
        int oneTileUpTo = 1024;
        // Worker threads; 0 means one per core this process may run on, at most kMaxThreads.
        int threads = 0;
    };
    static constexpr int kMaxThreads = 8;

    struct Stats {
        int gridWidth = 0, gridHeight = 0; // voxels, the whole level
        int tiles = 0;                     // tiles holding polygons
        int polygons = 0;
        int threads = 0;                   // workers the bake ran on
        std::size_t bytes = 0;
    };
    // False, `out` empty and `error` set when the input or the settings are invalid, there is
    // nothing walkable, or a tile exceeds Detour's limits.
    static bool build(const NavMeshBuildInput& input, const NavBuildSettings& settings, std::vector<unsigned char>& out,
                      std::string& error, Stats* stats = nullptr);
    static bool build(const NavMeshBuildInput& input, const NavBuildSettings& settings, const Options& options,
                      std::vector<unsigned char>& out, std::string& error, Stats* stats = nullptr);

    // The workers a bake with `threads` = 0 uses here: the cores this process may run on, 1..8.
    static int defaultThreads();
};

} // namespace sl
