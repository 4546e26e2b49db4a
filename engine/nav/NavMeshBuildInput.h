#pragma once

#include "engine/nav/NavBox.h"
#include "engine/nav/NavBuildSettings.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace sl {

// The static geometry a navigation mesh is baked from, in world space (metres): open surfaces as
// triangles (floors, ramps, terrain, level meshes) and solid boxes. Gathered from the level's static
// colliders by NavigationSystem, or given directly.
struct NavMeshBuildInput {
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles; // three vertex indices per triangle, any winding
    std::vector<NavBox> boxes;

    void addTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    // A flat rectangle at height y from (minX, minZ) to (maxX, maxZ), as two triangles.
    void addQuad(float minX, float minZ, float maxX, float maxZ, float y);
    // Vertices in the mesh's local space, placed by toWorld.
    void addMesh(const std::vector<glm::vec3>& localVertices, const std::vector<int>& tris, const glm::mat4& toWorld);
    void addBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation = glm::quat(1, 0, 0, 0));
    bool empty() const { return triangles.empty() && boxes.empty(); }

    // False (and a reason) for indices out of range, a triangle count not a multiple of three,
    // non-finite coordinates or negative box extents.
    bool validate(std::string& why) const;
    // A stable 64-bit digest of the geometry and the settings; the key of the on-disk cache.
    std::uint64_t hash(const NavBuildSettings& settings) const;
};

} // namespace sl
