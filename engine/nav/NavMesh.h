#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

class dtNavMesh;

namespace sl {

// Owns a loaded Detour navigation mesh and the bytes it reads from (one tile).
class NavMesh {
public:
    // Loads tile data made by NavMeshBuilder. nullptr and `error` set when Detour refuses it
    // (wrong magic or version, truncated header).
    static std::unique_ptr<NavMesh> fromData(std::vector<unsigned char> data, std::string& error);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    dtNavMesh& detour() const { return *mMesh; }
    const std::vector<unsigned char>& data() const { return mData; }
    int polygonCount() const { return mPolygons; }
    // World-space bounds of the walkable surface, metres.
    glm::vec3 boundsMin() const { return mBoundsMin; }
    glm::vec3 boundsMax() const { return mBoundsMax; }

private:
    NavMesh() = default;
    std::vector<unsigned char> mData;
    dtNavMesh* mMesh = nullptr;
    int mPolygons = 0;
    glm::vec3 mBoundsMin{0.0f}, mBoundsMax{0.0f};
};

} // namespace sl
