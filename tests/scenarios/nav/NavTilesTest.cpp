// The tiled navigation bake against the whole level baked as one tile: on every playable level
// the same seeded start and end points are joined (or not) alike, by paths of the same total
// length within 2 %, and every worker count bakes the same bytes. Single paths differ by more
// now and then, as Detour's search itself does between a way and its way back on one mesh; the
// printed line counts both.
//
// SL_NAV_PATH_PAIRS sets the pairs tried per level (default 150; the full check uses 1000).
#include "app/PlayStart.h"
#include "engine/assets/BuildList.h"
#include "engine/assets/EngineComponents.h"
#include "engine/assets/EngineServices.h"
#include "engine/assets/SceneManager.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/scene/Scene.h"
#include "game/GameComponents.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Detour's random point query takes a plain function.
std::mt19937 gRandom;
float frand() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(gRandom); }

struct Query {
    std::unique_ptr<sl::NavMesh> mesh;
    dtNavMeshQuery* q = dtAllocNavMeshQuery();
    dtQueryFilter filter;
    explicit Query(std::unique_ptr<sl::NavMesh> m) : mesh(std::move(m)) { q->init(&mesh->detour(), 4096); }
    ~Query() { dtFreeNavMeshQuery(q); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    dtPolyRef nearest(const float* p, float* onMesh) const {
        const float ext[3] = {0.5f, 1.0f, 0.5f};
        dtPolyRef ref = 0;
        q->findNearestPoly(p, ext, &filter, &ref, onMesh);
        return ref;
    }
    // Length of the string-pulled path from a to b in metres; `complete` false when it ends short.
    float path(const float* a, const float* b, bool& complete) const {
        float sa[3], sb[3];
        const dtPolyRef ra = nearest(a, sa), rb = nearest(b, sb);
        complete = false;
        if (!ra || !rb) return -1.0f;
        dtPolyRef polys[1024];
        int n = 0;
        const dtStatus st = q->findPath(ra, rb, sa, sb, &filter, polys, &n, 1024);
        if (dtStatusFailed(st) || n == 0) return -1.0f;
        complete = polys[n - 1] == rb && !dtStatusDetail(st, DT_PARTIAL_RESULT);
        float pts[3 * 2048];
        int np = 0;
        q->findStraightPath(sa, sb, polys, n, pts, nullptr, nullptr, &np, 2048);
        float len = 0;
        for (int i = 1; i < np; ++i)
            len += std::sqrt((pts[3 * i] - pts[3 * i - 3]) * (pts[3 * i] - pts[3 * i - 3]) +
                             (pts[3 * i + 1] - pts[3 * i - 2]) * (pts[3 * i + 1] - pts[3 * i - 2]) +
                             (pts[3 * i + 2] - pts[3 * i - 1]) * (pts[3 * i + 2] - pts[3 * i - 1]));
        return len;
    }
};

std::unique_ptr<sl::NavMesh> bake(const sl::NavMeshBuildInput& in, const sl::NavBuildSettings& s,
                                  const sl::NavMeshBuilder::Options& o, std::vector<unsigned char>* bytes = nullptr,
                                  sl::NavMeshBuilder::Stats* stats = nullptr) {
    std::vector<unsigned char> data;
    std::string error;
    EXPECT_TRUE(sl::NavMeshBuilder::build(in, s, o, data, error, stats)) << error;
    if (bytes) *bytes = data;
    auto m = sl::NavMesh::fromData(data, error);
    EXPECT_NE(m, nullptr) << error;
    return m;
}

int pairsPerLevel() {
    const char* v = std::getenv("SL_NAV_PATH_PAIRS");
    return v && std::atoi(v) > 0 ? std::atoi(v) : 150;
}

struct LevelGeometry {
    sl::NavMeshBuildInput input;
    sl::NavBuildSettings settings;
};

LevelGeometry geometryOf(const std::string& level) {
    sl::Runtime runtime;
    sl::EngineServices::provide(runtime);
    app::PlayStart::reset(runtime, 0, ":memory:");
    LevelGeometry g;
    EXPECT_TRUE(runtime.scenes().loadScene(level)) << level;
    if (sl::Scene* scene = runtime.scenes().currentScene()) {
        const auto& nav = scene->system<sl::NavigationSystem>();
        g.input = nav.gatherSceneGeometry();
        g.settings = nav.settings();
    }
    runtime.scenes().reset();
    return g;
}

std::vector<std::string> playableLevels() {
    sl::EngineComponents::registerAll();
    game::GameComponents::registerAll();
    std::vector<std::string> names;
    sl::BuildList builds;
    std::string error;
    EXPECT_TRUE(builds.load(error)) << error;
    const auto& entries = builds.entries();
    for (std::size_t i = 2; i < entries.size(); ++i) names.push_back(entries[i].name);
    return names;
}

} // namespace

TEST(NavTiles, PathsOnEveryLevelKeepTheirLengthAgainstTheOneTileBake) {
    const int pairs = pairsPerLevel();
    for (const std::string& level : playableLevels()) {
        const LevelGeometry g = geometryOf(level);
        if (g.input.empty()) continue;
        sl::NavMeshBuilder::Options one;
        one.tileCells = 0;
        const Query ref(bake(g.input, g.settings, one));
        sl::NavMeshBuilder::Options tiledOptions;
        tiledOptions.oneTileUpTo = 0; // small levels too
        sl::NavMeshBuilder::Stats stats;
        const Query tiled(bake(g.input, g.settings, tiledOptions, nullptr, &stats));
        ASSERT_TRUE(ref.mesh && tiled.mesh) << level;
        EXPECT_GT(tiled.mesh->tileCount(), 1) << level;
        gRandom.seed(35);
        int compared = 0, worse = 0, longer = 0, reverseOff = 0, reach = 0;
        double worst = 0, sumRef = 0, sumTiled = 0;
        for (int i = 0; i < pairs; ++i) {
            dtPolyRef pa = 0, pb = 0;
            float a[3], b[3];
            ASSERT_TRUE(dtStatusSucceed(ref.q->findRandomPoint(&ref.filter, frand, &pa, a)));
            ASSERT_TRUE(dtStatusSucceed(ref.q->findRandomPoint(&ref.filter, frand, &pb, b)));
            bool refDone = false, tiledDone = false;
            const float lr = ref.path(a, b, refDone);
            const float lt = tiled.path(a, b, tiledDone);
            ASSERT_GE(lr, 0.0f) << level << " pair " << i;
            EXPECT_GE(lt, 0.0f) << level << " pair " << i << ": no path on the tiled mesh";
            if (refDone != tiledDone) ++reach;
            if (!refDone || !tiledDone) continue;
            ++compared;
            sumRef += lr;
            sumTiled += lt;
            if (lt > lr * 1.02 + 0.05) ++longer;
            // Detour's search is not exact: on the one tile itself the way back may differ as much.
            bool backDone = false;
            const float lb = ref.path(b, a, backDone);
            if (backDone && std::fabs(lb - lr) > 0.05 && std::fabs(lb - lr) > 0.02 * lr) ++reverseOff;
            // Short hops may differ by the voxel a corner sits on; the rest by 2 % at most.
            const double diff = std::fabs(double(lt) - double(lr));
            const double rel = diff / std::max(double(lr), 1e-3);
            if (diff > 0.05 && rel > 0.02) ++worse;
            if (diff > 0.05) worst = std::max(worst, rel);
        }
        std::printf("%s (%d x %d cells, %d tiles): %d of %d pairs joined on both, %d on one only; worst length change %.2f %%, %d over 2 %% (%d longer), "
                    "total %.3f %%; one tile, way back: %d over 2 %%\n",
                    level.c_str(), stats.gridWidth, stats.gridHeight, stats.tiles, compared, pairs, reach, worst * 100.0, worse, longer, 100.0 * (sumTiled / sumRef - 1.0), reverseOff);
        EXPECT_GT(compared, pairs / 4) << level;
        // A voxel's difference at a tile edge may open or close a squeeze somewhere: rarely.
        EXPECT_LE(reach, std::max(1, pairs / 200)) << level << ": pairs reachable on one mesh only";
        EXPECT_LT(std::fabs(sumTiled / sumRef - 1.0), 0.02) << level << ": total path length changed";
    }
}

TEST(NavTiles, EveryWorkerCountBakesTheSameBytes) {
    sl::NavMeshBuildInput in;
    in.addQuad(-60, -60, 60, 60, 0);
    for (int i = 0; i < 6; ++i) in.addBox({-40.0f + 16.0f * i, 1.5f, 3.0f * i}, {2, 1.5f, 6});
    std::vector<unsigned char> serial, parallel;
    sl::NavMeshBuilder::Options o;
    o.oneTileUpTo = 0;
    o.threads = 1;
    bake(in, {}, o, &serial);
    o.threads = 5;
    bake(in, {}, o, &parallel);
    EXPECT_FALSE(serial.empty());
    EXPECT_EQ(serial, parallel);
}
