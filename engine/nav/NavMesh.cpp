/*
 * Checks the header of a baked tile, then hands the bytes to Detour and keeps mesh and bytes
 * together.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>

#include <cstring>

namespace sl {

std::unique_ptr<NavMesh> NavMesh::fromData(std::vector<unsigned char> data, std::string& error) {
    if (data.size() < sizeof(dtMeshHeader)) {
        error = "navigation mesh data is truncated (" + std::to_string(data.size()) + " bytes)";
        return nullptr;
    }
    dtMeshHeader header;
    std::memcpy(&header, data.data(), sizeof header);
    if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION) {
        error = "navigation mesh data has a wrong magic number or version";
        return nullptr;
    }
    std::unique_ptr<NavMesh> m(new NavMesh());
    // Moved before init(), because Detour keeps pointers into this buffer; mData must not be
    // resized afterwards.
    m->mData = std::move(data);
    m->mMesh = dtAllocNavMesh();
    if (!m->mMesh) {
        error = "out of memory for the navigation mesh";
        return nullptr;
    }
    // The bytes stay owned by mData; Detour only reads them.
    if (dtStatusFailed(m->mMesh->init(m->mData.data(), int(m->mData.size()), 0))) {
        error = "Detour refused the navigation mesh data";
        return nullptr;
    }
    m->mPolygons = header.polyCount;
    m->mBoundsMin = glm::vec3(header.bmin[0], header.bmin[1], header.bmin[2]);
    m->mBoundsMax = glm::vec3(header.bmax[0], header.bmax[1], header.bmax[2]);
    return m;
}

// Runs before mData is destroyed, so the mesh goes while its bytes still exist. Failed loads in
// fromData() end here too, with mMesh possibly null.
NavMesh::~NavMesh() { dtFreeNavMesh(mMesh); }

} // namespace sl
