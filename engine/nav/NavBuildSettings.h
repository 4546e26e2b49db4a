#pragma once

#include <string>

namespace sl {

// How the navigation mesh is voxelised and which agents it is made for. Lengths in metres,
// the slope in degrees from the horizontal.
struct NavBuildSettings {
    float agentRadius = 0.5f;  // walls and obstacles are kept this far from the mesh edge; > 0
    float agentHeight = 2.0f;  // clearance an agent needs under a ceiling; > 0
    float stepHeight = 0.4f;   // highest ledge an agent steps up; >= 0
    float maxSlope = 45.0f;    // steepest walkable slope; 0..90
    float cellSize = 0.3f;     // horizontal voxel size; 0.05..5
    float cellHeight = 0.2f;   // vertical voxel size; 0.05..5

    // False (and a reason) when a value is out of its range or not finite.
    bool validate(std::string& why) const;
};

} // namespace sl
