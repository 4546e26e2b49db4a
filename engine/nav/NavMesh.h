#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

class dtNavMesh;
struct dtNavMeshParams;

namespace sl {

// Owns a loaded Detour navigation mesh of one or more tiles and the bytes it reads from.
//
// The bytes are a small header (magic "SLNV", a version, Detour's tile grid parameters), a table
// of tiles (offset and size) and each tile's Detour data at a 16-byte aligned offset.
class NavMesh {
public:
    // Loads data made by NavMeshBuilder. nullptr and `error` set when it is not such data, is
    // truncated, or Detour refuses a tile.
    static std::unique_ptr<NavMesh> fromData(std::vector<unsigned char> data, std::string& error);
    // The bytes fromData reads: the tile grid and every tile's data (dtCreateNavMeshData output).
    static std::vector<unsigned char> pack(const dtNavMeshParams& params, const std::vector<std::vector<unsigned char>>& tiles);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    dtNavMesh& detour() const { return *mMesh; }
    // The bytes as loaded; Detour links its tiles inside them, so they are not the packed input.
    const std::vector<unsigned char>& data() const { return mData; }
    int polygonCount() const { return mPolygons; }
    int tileCount() const { return mTiles; }
    // Every side of every polygon of the mesh as a pair of world-space points (metres), for
    // debug views: out[2i] and out[2i+1] are the ends of side i. Writes into `out`, which keeps
    // its storage.
    void edges(std::vector<glm::vec3>& out) const;
    // World-space bounds of the walkable surface, metres.
    glm::vec3 boundsMin() const { return mBoundsMin; }
    glm::vec3 boundsMax() const { return mBoundsMax; }

private:
    NavMesh() = default;
    std::vector<unsigned char> mData;
    dtNavMesh* mMesh = nullptr;
    int mPolygons = 0;
    int mTiles = 0;
    glm::vec3 mBoundsMin{0.0f}, mBoundsMax{0.0f};
};

} // namespace sl
