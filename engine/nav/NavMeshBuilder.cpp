/*
 * Turns checked level geometry into packed Detour navigation data by way of Recast. build() works
 * out the voxel settings, bounds and walkable flags once, sorts the geometry into tiles, and lets
 * worker threads call bakeTile() on one tile after another. The workers only read the shared data
 * and each writes to the result slot of the tile it took, so an atomic counter is the only
 * coordination they need. After the join, the results are collected in grid order, checked against
 * Detour's reference limits and packed.
 */
#include "engine/nav/NavMeshBuilder.h"

#include "engine/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>

#include <sched.h>

namespace sl {

namespace {

// These deleters let unique_ptr hand Recast objects back through Recast's own free functions, so
// the early returns in bakeTile() release whatever was built so far.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

std::array<glm::vec3, 8> boxCorners(const NavBox& b) {
    std::array<glm::vec3, 8> c;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the sign on x, y and z: corner 5 (binary 101) is +x, -y, +z.
        // kBoxTris relies on this numbering.
        const glm::vec3 s((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        c[i] = b.center + b.rotation * (s * b.halfExtents);
    }
    return c;
}

// Twelve triangles of a box's surface, as indices into boxCorners().
constexpr int kBoxTris[36] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                              2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};

// Walkable when the face is flat enough, whichever way it is wound.
unsigned char areaOf(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, float cosSlope) {
    // The cross product's length is twice the triangle's area, so a degenerate triangle is caught
    // below before the division.
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    if (len <= 1e-12f) return RC_NULL_AREA;
    // n.y / len is the cosine of the slope. With a 45 degree limit (0.707), a 30 degree ramp
    // (0.866) passes and a 60 degree one (0.5) does not. Because of the absolute value, the
    // underside of a level box counts as walkable too.
    return std::fabs(n.y / len) > cosSlope ? RC_WALKABLE_AREA : RC_NULL_AREA;
}

// Convex hull of points on the xz plane (monotone chain), counter-clockwise, as x,y,z triples.
std::vector<float> footprint(const std::array<glm::vec3, 8>& corners) {
    std::vector<glm::vec2> p;
    for (const glm::vec3& c : corners) p.push_back({c.x, c.z});
    // The chain needs its points sorted by x, then by z, which the 2D points hold in y.
    std::sort(p.begin(), p.end(), [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<glm::vec2> h(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        // Popping on a cross product of zero as well drops collinear and repeated points. An
        // unrotated box has its top and bottom corners at the same x and z, so its 8 points shrink
        // to 4.
        h[k++] = p[i];
    }
    // The way back builds the other side of the hull; t keeps it from popping points of the
    // finished first side.
    for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    // The second pass ends on the starting point again, so the last entry is dropped.
    h.resize(k > 1 ? k - 1 : k);
    std::vector<float> out;
    for (const glm::vec2& v : h) out.insert(out.end(), {v.x, 0.0f, v.y});
    return out;
}


// What every tile's bake shares: the voxel settings, the level's bounds, and the geometry with the
// walkable flag of each triangle worked out once.
struct Shared {
    // Borrowed from build(), which joins its workers before either object can go away.
    const NavMeshBuildInput* input = nullptr;
    const NavBuildSettings* settings = nullptr;
    rcConfig base{};                // everything but a tile's bounds and size
    glm::vec3 bmin{0.0f}, bmax{0.0f};
    // Indexed by triangle number, while corners and boxAreas are indexed by box number.
    std::vector<unsigned char> triAreas;
    std::vector<std::array<glm::vec3, 8>> corners;
    std::vector<std::array<unsigned char, 12>> boxAreas;
};

// The triangles and boxes whose ground footprint meets one tile's voxel field.
struct TileInput {
    // Triangle numbers, not vertex indices: triangle t has its indices at 3 * t in the input.
    std::vector<int> triangles;
    std::vector<int> boxes;
};

// No data and no error together mean a tile that baked correctly but has nothing to stand on.
struct TileResult {
    std::vector<unsigned char> data; // empty when the tile holds no polygon
    int polygons = 0;
    std::string error;
};

// Bakes one tile: the field from (bmin.x, bmin.z) spanning `width` x `height` voxels, of which a
// `border` voxels wide rim on each side only gives the inner part its context (erosion and
// regions see past the tile's edge, so tiles meet without seams).
void bakeTile(const Shared& sh, const TileInput& ti, int tx, int ty, const glm::vec3& bmin, const glm::vec3& bmax,
              int width, int height, int border, TileResult& res) {
    const NavBuildSettings& s = *sh.settings;
    const NavMeshBuildInput& input = *sh.input;
    // A context per call, with logging and timers off, so that concurrent bakes share no Recast
    // state.
    rcContext ctx(false);
    rcConfig cfg = sh.base;
    cfg.width = width;
    cfg.height = height;
    cfg.borderSize = border;
    // The side without the rim: a field 138 voxels wide with a border of 5 leaves 128. It is 0
    // when the level is a single tile.
    cfg.tileSize = border > 0 ? width - 2 * border : 0;
    std::memcpy(cfg.bmin, &bmin.x, sizeof cfg.bmin);
    std::memcpy(cfg.bmax, &bmax.x, sizeof cfg.bmax);

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        res.error = "out of memory for the navigation heightfield";
        return;
    }
    for (int t : ti.triangles) {
        const glm::vec3* v = input.vertices.data();
        const int* tri = &input.triangles[std::size_t(3 * t)];
        if (!rcRasterizeTriangle(&ctx, &v[tri[0]].x, &v[tri[1]].x, &v[tri[2]].x, sh.triAreas[std::size_t(t)], *hf,
                                 cfg.walkableClimb)) {
            res.error = "rasterising the level triangles failed";
            return;
        }
    }
    for (int b : ti.boxes) {
        const auto& c = sh.corners[std::size_t(b)];
        // The corners lie in memory as 24 consecutive floats, which is the vertex layout Recast
        // reads.
        if (!rcRasterizeTriangles(&ctx, &c[0].x, 8, kBoxTris, sh.boxAreas[std::size_t(b)].data(), 12, *hf,
                                  cfg.walkableClimb)) {
            res.error = "rasterising a box failed";
            return;
        }
    }

    // The first filter makes low obstacles walkable when they can be stepped onto from walkable
    // ground. It has to run first, since the next two clear ledges and places with too little
    // headroom and it could mark some of those walkable again.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
        res.error = "building the compact heightfield failed";
        return;
    }
    // The later steps read only the compact field, so the large voxel field is freed early to keep
    // memory down while several tiles bake at once.
    hf.reset();
    if (chf->spanCount == 0) return; // nothing in this tile

    // Surfaces are voxelised, not volumes: the floor inside a box and under it would be a walkable
    // pocket. Clear everything from a step below the box up to just under its top.
    for (int b : ti.boxes) {
        const auto& corners = sh.corners[std::size_t(b)];
        float lo = INFINITY, hi = -INFINITY;
        for (const glm::vec3& c : corners) {
            lo = std::min(lo, c.y);
            hi = std::max(hi, c.y);
        }
        const std::vector<float> poly = footprint(corners);
        // Fewer than three hull points enclose no area, as with an unrotated box whose x half
        // extent is zero.
        if (poly.size() < 9) continue;
        // For a box from y = 0 to 2 with a step height of 0.4 and voxels 0.1 high, this clears
        // -0.4 to 1.8 and leaves the top surface alone. It must come before the erosion, which
        // then also keeps the agent's radius clear around the box.
        rcMarkConvexPolyArea(&ctx, poly.data(), int(poly.size() / 3), lo - std::max(s.stepHeight, cfg.ch),
                             hi - 2.0f * cfg.ch, RC_NULL_AREA, *chf);
    }

    // The order is fixed: regions grow from the distance field, and that is measured on the eroded
    // area. The || chain stops at the first failure.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        res.error = "building navigation regions failed";
        return;
    }
    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        res.error = "building navigation contours failed";
        return;
    }
    // Erosion and the minimum region size can remove the last bit of floor; that leaves an empty
    // tile, not an error.
    if (cset->nconts == 0) return;
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        res.error = "building navigation polygons failed";
        return;
    }
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    // The height detail is sampled from the compact field, so chf has to live until here.
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        res.error = "building the navigation height detail failed";
        return;
    }
    if (pmesh->npolys == 0) return;
    // Polygons refer to their vertices with 16-bit indices in which 0xffff means none. Testing
    // here gives a clearer message than a failure inside Detour.
    if (pmesh->nverts >= 0xffff) {
        res.error = "navigation mesh has too many vertices for one tile";
        return;
    }
    // Detour's standard query filter skips polygons whose flags are 0, so walkable ones need at
    // least one bit set.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

    dtNavMeshCreateParams params{};
    // The pointers are borrowed from pmesh and dmesh, which must stay alive until
    // dtCreateNavMeshData() returns.
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in metres, unlike the voxel counts of the same names in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.stepHeight;
    params.tileX = tx;
    params.tileY = ty;
    params.tileLayer = 0;
    // The polygon mesh's own bounds are used because Recast has already taken the border rim off
    // them; the bounds passed in still include it.
    std::memcpy(params.bmin, pmesh->bmin, sizeof params.bmin);
    std::memcpy(params.bmax, pmesh->bmax, sizeof params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size) || !data) {
        res.error = "creating the Detour mesh data failed";
        return;
    }
    // The bytes are copied into the result because Detour allocated the buffer and it has to go
    // back through dtFree().
    res.data.assign(data, data + size);
    res.polygons = pmesh->npolys;
    dtFree(data);
}

// The smallest number of bits that gives n distinct values: 1 needs 0, 5 needs 3 and 8 needs 3.
int bitsFor(unsigned n) {
    int bits = 0;
    while ((1u << bits) < n) ++bits;
    return bits;
}

} // namespace

int NavMeshBuilder::defaultThreads() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // Without pthreads support a web build cannot start threads.
    return 1;
#else
    int n = 0;
    cpu_set_t set;
    // The affinity mask counts the cores this process is allowed to use, which can be fewer than
    // the machine has. If the call fails, the hardware count stands in; that may be 0, hence the
    // clamp to at least 1.
    if (sched_getaffinity(0, sizeof set, &set) == 0) n = CPU_COUNT(&set);
    if (n <= 0) n = int(std::thread::hardware_concurrency());
    return std::clamp(n, 1, kMaxThreads);
#endif
}

bool NavMeshBuilder::build(const NavMeshBuildInput& input, const NavBuildSettings& s, std::vector<unsigned char>& out,
                           std::string& error, Stats* stats) {
    return build(input, s, Options{}, out, error, stats);
}

bool NavMeshBuilder::build(const NavMeshBuildInput& input, const NavBuildSettings& s, const Options& options,
                           std::vector<unsigned char>& out, std::string& error, Stats* stats) {
    // Cleared before the first check, so that every failure returns an empty buffer.
    out.clear();
    if (!s.validate(error)) return false;
    // Once this passes, the code below reads vertices through the triangle indices without further
    // range checks.
    if (!input.validate(error)) return false;
    if (input.empty()) {
        error = "no static geometry to build a navigation mesh from";
        return false;
    }
    if (options.tileCells != 0 && (options.tileCells < 16 || options.tileCells > 1024)) {
        error = "navigation tile size " + std::to_string(options.tileCells) + " is outside 16..1024 cells";
        return false;
    }

    Shared sh;
    sh.input = &input;
    sh.settings = &s;
    rcConfig& cfg = sh.base;
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Height and radius round up and the climb rounds down, so voxel rounding never makes an agent
    // smaller or more agile than asked. With 0.15 m high voxels, a height of 2 m becomes 14 voxels
    // and a step of 0.4 m becomes 2.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(s.stepHeight / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
    // 12 m expressed in voxels: 48 at a cell size of 0.25 m.
    cfg.maxEdgeLen = int(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region sizes are areas in voxels, so they shrink with the cell size: at 0.25 m, 64 voxels
    // are 4 square metres and the 400 below are 25.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;

    // The inverted start lets the first point set both bounds. Every vertex counts, even one that
    // no triangle uses.
    glm::vec3 bmin(INFINITY), bmax(-INFINITY);
    for (const glm::vec3& v : input.vertices) {
        bmin = glm::min(bmin, v);
        bmax = glm::max(bmax, v);
    }
    const float cosSlope = std::cos(glm::radians(s.maxSlope));
    sh.corners.reserve(input.boxes.size());
    sh.boxAreas.reserve(input.boxes.size());
    for (const NavBox& b : input.boxes) {
        const auto& c = sh.corners.emplace_back(boxCorners(b));
        for (const glm::vec3& p : c) {
            bmin = glm::min(bmin, p);
            bmax = glm::max(bmax, p);
        }
        auto& areas = sh.boxAreas.emplace_back();
        // Flags follow the order of kBoxTris, since bakeTile() hands both arrays to Recast
        // together.
        for (int i = 0; i < 12; ++i) areas[std::size_t(i)] = areaOf(c[kBoxTris[3 * i]], c[kBoxTris[3 * i + 1]], c[kBoxTris[3 * i + 2]], cosSlope);
    }
    // One voxel of margin on each side keeps geometry off the very edge of the field, and gives a
    // perfectly flat level some height.
    bmin -= glm::vec3(cfg.cs, cfg.ch, cfg.cs);
    bmax += glm::vec3(cfg.cs, cfg.ch, cfg.cs);
    sh.bmin = bmin;
    sh.bmax = bmax;
    int gridW = 0, gridH = 0;
    rcCalcGridSize(&bmin.x, &bmax.x, cfg.cs, &gridW, &gridH);
    // Polygon vertices are stored in 16-bit voxel coordinates of their tile.
    const float heightCells = (bmax.y - bmin.y) / cfg.ch;
    const bool oneTile = options.tileCells == 0 || (gridW <= options.oneTileUpTo && gridH <= options.oneTileUpTo);
    // The width limit matters only when the whole level is one tile, but the height limit holds
    // for tiled bakes too, because each tile spans the level's full height.
    if ((oneTile && (gridW > 0xfff0 || gridH > 0xfff0)) || heightCells > float(RC_SPAN_MAX_HEIGHT)) {
        error = "level too large for one navigation tile at cell size " + std::to_string(cfg.cs) + " (" +
                std::to_string(gridW) + " x " + std::to_string(gridH) + " cells)";
        return false;
    }
    // The grid size is filled in already here, so it is available even when a later step fails.
    if (stats) {
        *stats = Stats{};
        stats->gridWidth = gridW;
        stats->gridHeight = gridH;
    }

    const int ntris = int(input.triangles.size() / 3);
    sh.triAreas.resize(std::size_t(ntris));
    for (int i = 0; i < ntris; ++i)
        sh.triAreas[std::size_t(i)] = areaOf(input.vertices[input.triangles[3 * i]], input.vertices[input.triangles[3 * i + 1]],
                                             input.vertices[input.triangles[3 * i + 2]], cosSlope);

    // The tile grid. A tile's field reaches `border` voxels past its edges: the agent's radius,
    // which erosion eats, and three more for the region and contour steps.
    const int T = oneTile ? 0 : options.tileCells;
    const int border = oneTile ? 0 : cfg.walkableRadius + 3;
    // Rounds up so that the last, partly filled tile is kept: 1100 voxels in tiles of 128 give
    // 1227 / 128 = 9.
    const int tilesX = oneTile ? 1 : (gridW + T - 1) / T;
    const int tilesZ = oneTile ? 1 : (gridH + T - 1) / T;
    const int tileCount = tilesX * tilesZ;
    // This is 0 for a single tile; the two lambdas below return before using it in that case.
    const float tileSide = float(T) * cfg.cs;
    auto tileBounds = [&](int tx, int tz, glm::vec3& lo, glm::vec3& hi) {
        if (oneTile) {
            lo = bmin;
            hi = bmax;
            return;
        }
        const float pad = float(border) * cfg.cs;
        // With 128 cells of 0.25 m and a border of 5, tile 1 runs from 30.75 m to 65.25 m past the
        // origin, which is 138 voxels. The y range is the same for every tile, so voxel heights
        // line up between neighbours.
        lo = glm::vec3(bmin.x + float(tx) * tileSide - pad, bmin.y, bmin.z + float(tz) * tileSide - pad);
        hi = glm::vec3(bmin.x + float(tx + 1) * tileSide + pad, bmax.y, bmin.z + float(tz + 1) * tileSide + pad);
    };

    // Bin the geometry by the tiles its ground footprint (grown by the border) meets.
    std::vector<TileInput> tileInputs(static_cast<std::size_t>(tileCount));
    auto bin = [&](float x0, float z0, float x1, float z1, auto&& add) {
        if (oneTile) {
            add(tileInputs[0]);
            return;
        }
        const float pad = float(border) * cfg.cs;
        // Geometry near an edge goes to both neighbours: with 32 m tiles and a pad of 1.25 m, a
        // span from 30.9 to 31.5 m lands in tiles 0 and 1. The clamp is needed because the pad can
        // reach outside the grid.
        const int ax = std::clamp(int(std::floor((x0 - pad - bmin.x) / tileSide)), 0, tilesX - 1);
        const int bx = std::clamp(int(std::floor((x1 + pad - bmin.x) / tileSide)), 0, tilesX - 1);
        const int az = std::clamp(int(std::floor((z0 - pad - bmin.z) / tileSide)), 0, tilesZ - 1);
        const int bz = std::clamp(int(std::floor((z1 + pad - bmin.z) / tileSide)), 0, tilesZ - 1);
        for (int z = az; z <= bz; ++z)
            for (int x = ax; x <= bx; ++x) add(tileInputs[std::size_t(z * tilesX + x)]);
    };
    for (int t = 0; t < ntris; ++t) {
        const glm::vec3& a = input.vertices[input.triangles[3 * t]];
        const glm::vec3& b = input.vertices[input.triangles[3 * t + 1]];
        const glm::vec3& c = input.vertices[input.triangles[3 * t + 2]];
        bin(std::min({a.x, b.x, c.x}), std::min({a.z, b.z, c.z}), std::max({a.x, b.x, c.x}), std::max({a.z, b.z, c.z}),
            [t](TileInput& ti) { ti.triangles.push_back(t); });
    }
    for (std::size_t i = 0; i < sh.corners.size(); ++i) {
        glm::vec3 lo(INFINITY), hi(-INFINITY);
        for (const glm::vec3& p : sh.corners[i]) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        bin(lo.x, lo.z, hi.x, hi.z, [i](TileInput& ti) { ti.boxes.push_back(int(i)); });
    }

    // Sized before the workers start and not resized while they run, so each can write its own
    // slot without a lock.
    std::vector<TileResult> results(static_cast<std::size_t>(tileCount));
    std::atomic<int> next{0};
    auto work = [&] {
        // fetch_add hands every index to exactly one worker, and a worker that finishes early
        // simply takes the next tile.
        for (int i = next.fetch_add(1); i < tileCount; i = next.fetch_add(1)) {
            const TileInput& ti = tileInputs[std::size_t(i)];
            if (ti.triangles.empty() && ti.boxes.empty()) continue;
            // The inverse of z * tilesX + x: in a grid 9 tiles wide, index 20 is tile (2, 2).
            const int tx = oneTile ? 0 : i % tilesX, tz = oneTile ? 0 : i / tilesX;
            glm::vec3 lo, hi;
            tileBounds(tx, tz, lo, hi);
            const int w = oneTile ? gridW : T + 2 * border, h = oneTile ? gridH : T + 2 * border;
            bakeTile(sh, ti, tx, tz, lo, hi, w, h, border, results[std::size_t(i)]);
        }
    };
    const int wanted = options.threads > 0 ? std::min(options.threads, kMaxThreads) : defaultThreads();
    // More workers than tiles would have nothing to do. The calling thread is one of them, so the
    // pool holds one fewer.
    const int workers = std::clamp(std::min(wanted, tileCount), 1, kMaxThreads);
    std::vector<std::thread> pool;
    pool.reserve(std::size_t(workers - 1));
    try {
        for (int i = 1; i < workers; ++i) pool.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: the ones running and this one share the tiles.
    }
    work();
    // Joining comes before the results are read and before the locals that the workers captured by
    // reference go out of scope.
    for (std::thread& t : pool) t.join();

    // Tiles in grid order, so the bytes are the same whichever worker baked what.
    std::vector<std::vector<unsigned char>> tiles;
    int polygons = 0, maxPolys = 1;
    for (int i = 0; i < tileCount; ++i) {
        TileResult& r = results[std::size_t(i)];
        // The first failing tile in grid order is reported, so the message does not depend on
        // thread timing.
        if (!r.error.empty()) {
            error = oneTile ? r.error : r.error + " (tile " + std::to_string(i % tilesX) + ", " + std::to_string(i / tilesX) + ")";
            return false;
        }
        if (r.data.empty()) continue;
        polygons += r.polygons;
        maxPolys = std::max(maxPolys, r.polygons);
        tiles.push_back(std::move(r.data));
    }
    if (tiles.empty()) {
        error = "the level has no floor an agent of radius " + std::to_string(s.agentRadius) + " m and height " +
                std::to_string(s.agentHeight) + " m can stand on";
        return false;
    }
    // Polygon references are 32 bits: tile and polygon indices share 22 of them with the rest
    // left for Detour's salt.
    const int tileBits = bitsFor(unsigned(tileCount)), polyBits = bitsFor(unsigned(maxPolys));
    // Detour needs at least 10 bits of salt, hence 22 for the rest. A grid of 81 tiles with at
    // most 300 polygons in one takes 7 + 9 = 16 bits and fits.
    if (tileBits + polyBits > 22) {
        error = "navigation mesh has too many tiles (" + std::to_string(tileCount) + ") or polygons per tile (" +
                std::to_string(maxPolys) + ") for 32-bit polygon references";
        return false;
    }
    dtNavMeshParams params{};
    // The same origin that tileBounds() counts from, so the tile coordinates stored in each tile
    // match Detour's grid.
    std::memcpy(params.orig, &bmin.x, sizeof params.orig);
    // One tile spans the whole bounds (a little more than its voxel grid, which rounds).
    params.tileWidth = oneTile ? bmax.x - bmin.x + cfg.cs : tileSide;
    params.tileHeight = oneTile ? bmax.z - bmin.z + cfg.cs : tileSide;
    // Capacities are rounded up to the powers of two that the reference bits can address: 81 tiles
    // reserve 128.
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    out = NavMesh::pack(params, tiles);
    if (stats) {
        stats->tiles = int(tiles.size());
        stats->polygons = polygons;
        stats->threads = workers;
        stats->bytes = out.size();
    }
    return true;
}

} // namespace sl
