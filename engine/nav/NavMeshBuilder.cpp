/*
 * Turns level geometry into the bytes of one Detour tile by running the Recast stages in a fixed
 * order: heightfield, compact heightfield, regions, contours, polygons, height detail. Each stage
 * reads the result of an earlier one, and a failing stage sets the error and returns at once while
 * the smart pointers free what exists. Box corners are computed once and serve three times: for
 * the bounds, for rasterising, and for clearing the box's inside. The output stays empty until the
 * last step has succeeded.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>

namespace sl {

namespace {

// Recast objects come from Recast's own allocator and must go back through the matching rcFree
// function. These deleters let unique_ptr do that on every early return.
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

// The bits of the index choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 (binary
// 101) is thus +x, -y, +z. kBoxTris depends on this numbering.
std::array<glm::vec3, 8> boxCorners(const NavBox& b) {
    std::array<glm::vec3, 8> c;
    for (int i = 0; i < 8; ++i) {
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
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // A triangle without area has no normal, and the division below would be by zero.
    if (len <= 1e-12f) return RC_NULL_AREA;
    // The normal's y is the cosine of the slope. With a 45 degree limit (0.707) a face with |y| =
    // 0.8 is walkable and one with 0.6 is not; a face exactly at the limit is not either.
    return std::fabs(n.y / len) > cosSlope ? RC_WALKABLE_AREA : RC_NULL_AREA;
}

// Convex hull of points on the xz plane (monotone chain), counter-clockwise, as x,y,z triples.
std::vector<float> footprint(const std::array<glm::vec3, 8>& corners) {
    std::vector<glm::vec2> p;
    for (const glm::vec3& c : corners) p.push_back({c.x, c.z});
    // The chain needs the points ordered by x, then by z, which is the y of these 2D points.
    std::sort(p.begin(), p.end(), [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<glm::vec2> h(2 * p.size());
    std::size_t k = 0;
    // Builds one half of the hull from left to right. A point that makes no strict left turn is
    // dropped, which also removes collinear and duplicate points: the eight corners of an upright
    // box fall on four places and leave a hull of four.
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // The way back builds the other half; t keeps it from removing points of the first one.
    for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    // The way back ends on the starting point, so the last entry is a repeat and is cut off.
    h.resize(k > 1 ? k - 1 : k);
    std::vector<float> out;
    for (const glm::vec2& v : h) out.insert(out.end(), {v.x, 0.0f, v.y});
    return out;
}

} // namespace

bool NavMeshBuilder::build(const NavMeshBuildInput& input, const NavBuildSettings& s, std::vector<unsigned char>& out,
                           std::string& error, Stats* stats) {
    out.clear();
    if (!s.validate(error)) return false;
    if (!input.validate(error)) return false;
    if (input.empty()) {
        error = "no static geometry to build a navigation mesh from";
        return false;
    }

    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Metres become whole voxels, rounded against the agent: height and radius up, step down. With
    // 0.2 m cell height, 1.9 m of height needs 10 voxels and a 0.5 m step allows 2; rounding the
    // other way would admit gaps too low and steps too high.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(s.stepHeight / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
    // Counted in cells: 12 m is 48 cells at a cell size of 0.25 m.
    cfg.maxEdgeLen = int(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas are cell counts, so their size in square metres changes with the cell size: 64
    // cells of 0.25 m cover 4 square metres.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;

    // The bounds start inverted so that the first point sets both. Input that passed the checks
    // above has at least one vertex or box, so neither stays infinite. Vertices that no triangle
    // uses widen the bounds as well.
    glm::vec3 bmin(INFINITY), bmax(-INFINITY);
    for (const glm::vec3& v : input.vertices) {
        bmin = glm::min(bmin, v);
        bmax = glm::max(bmax, v);
    }
    std::vector<std::array<glm::vec3, 8>> corners;
    corners.reserve(input.boxes.size());
    for (const NavBox& b : input.boxes) {
        corners.push_back(boxCorners(b));
        for (const glm::vec3& c : corners.back()) {
            bmin = glm::min(bmin, c);
            bmax = glm::max(bmax, c);
        }
    }
    // One voxel of margin on each side keeps geometry off the grid's border and gives a perfectly
    // flat level a height of two voxels instead of none.
    bmin -= glm::vec3(cfg.cs, cfg.ch, cfg.cs);
    bmax += glm::vec3(cfg.cs, cfg.ch, cfg.cs);
    std::memcpy(cfg.bmin, &bmin.x, sizeof cfg.bmin);
    std::memcpy(cfg.bmax, &bmax.x, sizeof cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // One tile: polygon vertices are stored in 16-bit voxel coordinates.
    const float heightCells = (bmax.y - bmin.y) / cfg.ch;
    if (cfg.width > 0xfff0 || cfg.height > 0xfff0 || heightCells > float(RC_SPAN_MAX_HEIGHT)) {
        error = "level too large for one navigation tile at cell size " + std::to_string(cfg.cs) + " (" +
                std::to_string(cfg.width) + " x " + std::to_string(cfg.height) + " cells)";
        return false;
    }
    // Set before the expensive stages, so the caller learns the grid size even if one of them
    // fails; the polygon and byte counts follow only on success.
    if (stats) {
        stats->gridWidth = cfg.width;
        stats->gridHeight = cfg.height;
    }

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "out of memory for the navigation heightfield";
        return false;
    }
    const float cosSlope = std::cos(glm::radians(s.maxSlope));
    const int ntris = int(input.triangles.size() / 3);
    // Input made of boxes alone may have no vertices, and vertices[0] below would then not exist.
    if (ntris > 0) {
        // Steep triangles are not left out but rasterised as unwalkable, so they still act as
        // obstacles and limit the headroom.
        std::vector<unsigned char> areas(ntris);
        for (int i = 0; i < ntris; ++i)
            areas[i] = areaOf(input.vertices[input.triangles[3 * i]], input.vertices[input.triangles[3 * i + 1]],
                              input.vertices[input.triangles[3 * i + 2]], cosSlope);
        if (!rcRasterizeTriangles(&ctx, &input.vertices[0].x, int(input.vertices.size()), input.triangles.data(),
                                  areas.data(), ntris, *hf, cfg.walkableClimb)) {
            error = "rasterising the level triangles failed";
            return false;
        }
    }
    for (const auto& c : corners) {
        unsigned char areas[12];
        for (int i = 0; i < 12; ++i) areas[i] = areaOf(c[kBoxTris[3 * i]], c[kBoxTris[3 * i + 1]], c[kBoxTris[3 * i + 2]], cosSlope);
        if (!rcRasterizeTriangles(&ctx, &c[0].x, 8, kBoxTris, areas, 12, *hf, cfg.walkableClimb)) {
            error = "rasterising a box failed";
            return false;
        }
    }

    // The filters work on the solid heightfield, so they have to run before it is compacted. They
    // keep low obstacles that can be stepped onto, then drop spans beside a ledge higher than the
    // step, then spans without enough headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
        error = "building the compact heightfield failed";
        return false;
    }
    // The compact field holds its own data, so the solid one is released early to lower the peak
    // memory use.
    hf.reset();

    // Surfaces are voxelised, not volumes: the floor inside a box and under it would be a walkable
    // pocket. Clear everything from a step below the box up to just under its top.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        float lo = INFINITY, hi = -INFINITY;
        for (const glm::vec3& c : corners[i]) {
            lo = std::min(lo, c.y);
            hi = std::max(hi, c.y);
        }
        const std::vector<float> poly = footprint(corners[i]);
        // Fewer than three points (nine floats) enclose no area: seen from above the box is a line
        // or a point.
        if (poly.size() < 9) continue;
        // For a box from y = 0 to 1 with a 0.4 m step and 0.2 m cell height this clears -0.4 to
        // 0.6, so the top at 1 stays walkable. It must precede the erosion, which then keeps the
        // agent's radius away from the box too.
        rcMarkConvexPolyArea(&ctx, poly.data(), int(poly.size() / 3), lo - std::max(s.stepHeight, cfg.ch),
                             hi - 2.0f * cfg.ch, RC_NULL_AREA, *chf);
    }

    // Erosion takes the agent's radius off every walkable border, so paths can treat the agent as
    // a point. The regions are grown from the distance field, which therefore comes first.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "building navigation regions failed";
        return false;
    }
    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        error = "building navigation contours failed";
        return false;
    }
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        error = "building navigation polygons failed";
        return false;
    }
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        error = "building the navigation height detail failed";
        return false;
    }
    // Recast does not treat an empty result as a failure, so it is caught here, where the message
    // can name the agent's size.
    if (pmesh->npolys == 0) {
        error = "the level has no floor an agent of radius " + std::to_string(s.agentRadius) + " m and height " +
                std::to_string(s.agentHeight) + " m can stand on";
        return false;
    }
    if (pmesh->nverts >= 0xffff) {
        error = "navigation mesh has too many vertices for one tile";
        return false;
    }
    // Detour's default query filter passes only polygons with at least one flag set; with flags
    // left at 0 no query would find them.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

    dtNavMeshCreateParams params{};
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
    // These three are in metres, unlike the voxel counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.stepHeight;
    std::memcpy(params.bmin, pmesh->bmin, sizeof params.bmin);
    std::memcpy(params.bmax, pmesh->bmax, sizeof params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size) || !data) {
        error = "creating the Detour mesh data failed";
        return false;
    }
    // The buffer belongs to Detour's allocator, so it is copied and then released with dtFree.
    out.assign(data, data + size);
    dtFree(data);
    if (stats) {
        stats->polygons = pmesh->npolys;
        stats->bytes = out.size();
    }
    return true;
}

} // namespace sl
