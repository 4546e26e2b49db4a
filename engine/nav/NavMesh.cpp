/*
 * Packs a set of Detour tiles into one block of bytes and turns such a block back into a live
 * dtNavMesh. Packing lays out a header, a table of offsets and the aligned tiles. Loading checks
 * the header, the table and the start of each tile before Detour gets a pointer, then adds the
 * tiles in turn while it sums polygons and bounds. Detour works inside the loaded buffer, so the
 * buffer must keep its size and place for as long as the mesh exists.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>

#include <cstdint>
#include <cstring>
#include <limits>

namespace sl {

namespace {

constexpr char kMagic[4] = {'S', 'L', 'N', 'V'};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kAlign = 16;

// Copied to and from the bytes as raw memory, so the order and types of its fields are the format
// itself. A change here needs a new kVersion, or older data would be misread.
struct PackHeader {
    char magic[4];
    std::uint32_t version;
    float orig[3];
    float tileWidth, tileHeight;
    std::int32_t maxTiles, maxPolys;
    std::uint32_t tileCount;
};
// The offset counts from the start of the whole block, and the size leaves out the padding after
// the tile.
struct TileEntry {
    std::uint32_t offset, size;
};

// Rounds up to the next multiple of 16: 40 becomes 48, and 48 stays 48.
std::size_t alignUp(std::size_t n) { return (n + kAlign - 1) / kAlign * kAlign; }

} // namespace

// Fixes every offset first, then allocates once and copies. With two tiles the 40-byte header and
// 16-byte table end at 56, so the first tile starts at 64; if it holds 100 bytes it ends at 164
// and the second starts at 176.
std::vector<unsigned char> NavMesh::pack(const dtNavMeshParams& params, const std::vector<std::vector<unsigned char>>& tiles) {
    PackHeader h{};
    std::memcpy(h.magic, kMagic, 4);
    h.version = kVersion;
    std::memcpy(h.orig, params.orig, sizeof h.orig);
    h.tileWidth = params.tileWidth;
    h.tileHeight = params.tileHeight;
    h.maxTiles = params.maxTiles;
    h.maxPolys = params.maxPolys;
    h.tileCount = std::uint32_t(tiles.size());
    std::vector<TileEntry> table(tiles.size());
    std::size_t at = alignUp(sizeof h + table.size() * sizeof(TileEntry));
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        table[i] = {std::uint32_t(at), std::uint32_t(tiles[i].size())};
        at = alignUp(at + tiles[i].size());
    }
    // By now `at` is the padded end of the last tile, and the zero fill gives the gaps a fixed
    // content.
    std::vector<unsigned char> out(at, 0);
    std::memcpy(out.data(), &h, sizeof h);
    if (!table.empty()) std::memcpy(out.data() + sizeof h, table.data(), table.size() * sizeof(TileEntry));
    for (std::size_t i = 0; i < tiles.size(); ++i)
        if (!tiles[i].empty()) std::memcpy(out.data() + table[i].offset, tiles[i].data(), tiles[i].size());
    return out;
}

std::unique_ptr<NavMesh> NavMesh::fromData(std::vector<unsigned char> data, std::string& error) {
    PackHeader h{};
    if (data.size() < sizeof h) {
        error = "navigation mesh data is truncated (" + std::to_string(data.size()) + " bytes)";
        return nullptr;
    }
    std::memcpy(&h, data.data(), sizeof h);
    if (std::memcmp(h.magic, kMagic, 4) != 0 || h.version != kVersion) {
        error = "navigation mesh data has a wrong magic number or version";
        return nullptr;
    }
    // Dividing the space left avoids a product of tileCount and entry size that could overflow.
    // The subtraction cannot wrap, because the size check above has passed.
    if (h.tileCount == 0 || h.maxTiles <= 0 || h.maxPolys <= 0 || h.tileCount > std::uint32_t(h.maxTiles) ||
        (data.size() - sizeof h) / sizeof(TileEntry) < h.tileCount) {
        error = "navigation mesh data has a bad tile table";
        return nullptr;
    }
    std::vector<TileEntry> table(h.tileCount);
    std::memcpy(table.data(), data.data() + sizeof h, table.size() * sizeof(TileEntry));
    for (std::size_t i = 0; i < table.size(); ++i) {
        const TileEntry& e = table[i];
        dtMeshHeader th;
        // The offset is tested before it is subtracted, so the room left cannot wrap around. The
        // minimum size makes the header copy below stay inside the data.
        if (e.offset % kAlign != 0 || e.offset > data.size() || e.size > data.size() - e.offset ||
            e.size < sizeof(dtMeshHeader)) {
            error = "navigation mesh tile " + std::to_string(i) + " lies outside the data";
            return nullptr;
        }
        std::memcpy(&th, data.data() + e.offset, sizeof th);
        if (th.magic != DT_NAVMESH_MAGIC || th.version != DT_NAVMESH_VERSION) {
            error = "navigation mesh tile " + std::to_string(i) + " has a wrong magic number or version";
            return nullptr;
        }
    }

    std::unique_ptr<NavMesh> m(new NavMesh());
    // The move comes before any tile pointer is taken, since those must point into the member's
    // storage.
    m->mData = std::move(data);
    m->mMesh = dtAllocNavMesh();
    if (!m->mMesh) {
        error = "out of memory for the navigation mesh";
        return nullptr;
    }
    dtNavMeshParams params{};
    std::memcpy(params.orig, h.orig, sizeof params.orig);
    params.tileWidth = h.tileWidth;
    params.tileHeight = h.tileHeight;
    params.maxTiles = h.maxTiles;
    params.maxPolys = h.maxPolys;
    if (dtStatusFailed(m->mMesh->init(&params))) {
        error = "Detour refused the navigation mesh's tile grid";
        return nullptr;
    }
    // The bounds start inside out, so the first tile's box replaces them; a tile count of zero was
    // refused above.
    m->mBoundsMin = glm::vec3(std::numeric_limits<float>::max());
    m->mBoundsMax = glm::vec3(-std::numeric_limits<float>::max());
    for (std::size_t i = 0; i < table.size(); ++i) {
        // The bytes stay owned by mData; Detour links the tile in place.
        unsigned char* tile = m->mData.data() + table[i].offset;
        dtMeshHeader th;
        std::memcpy(&th, tile, sizeof th);
        if (th.polyCount > h.maxPolys ||
            dtStatusFailed(m->mMesh->addTile(tile, int(table[i].size), 0, 0, nullptr))) {
            error = "Detour refused navigation mesh tile " + std::to_string(i);
            return nullptr;
        }
        m->mPolygons += th.polyCount;
        m->mBoundsMin = glm::min(m->mBoundsMin, glm::vec3(th.bmin[0], th.bmin[1], th.bmin[2]));
        m->mBoundsMax = glm::max(m->mBoundsMax, glm::vec3(th.bmax[0], th.bmax[1], th.bmax[2]));
    }
    m->mTiles = int(table.size());
    return m;
}

// The body runs before mData is destroyed, so the mesh goes before the bytes it reads. A null
// mesh, left by a failed allocation, is accepted.
NavMesh::~NavMesh() { dtFreeNavMesh(mMesh); }

void NavMesh::edges(std::vector<glm::vec3>& out) const {
    out.clear();
    const dtNavMesh& dm = *mMesh;
    // This counts tile slots, not loaded tiles; a slot without a header is empty and skipped.
    for (int t = 0; t < dm.getMaxTiles(); ++t) {
        const dtMeshTile* tile = dm.getTile(t);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            for (int j = 0; j < poly.vertCount; ++j) {
                const float* a = &tile->verts[poly.verts[j] * 3];
                // The modulo closes the outline: with 4 vertices, side 3 joins vertex 3 to vertex
                // 0. A side shared by two polygons is written once for each.
                const float* b = &tile->verts[poly.verts[(j + 1) % poly.vertCount] * 3];
                out.emplace_back(a[0], a[1], a[2]);
                out.emplace_back(b[0], b[1], b[2]);
            }
        }
    }
}

} // namespace sl
