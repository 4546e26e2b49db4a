// Navigation: crowd update through NavMeshAgent against a plain dtCrowd with the same settings,
// the engine's crowd tuning against Detour's defaults, mesh bake of a 300 m level, and a bake
// served from the on-disk cache.
//   nav_crowd_overhead: R ratio (target <= 1.2)   100 agents through the component / plain dtCrowd
//                                                  with the engine's settings
//   nav_crowd_tuning: R ratio (target <= 1.0)     plain dtCrowd with the engine's neighbour grid /
//                                                  plain dtCrowd as Detour sets it up
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/scene/Scene.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kAgents = 100;
constexpr float kDt = 1.0f / 60.0f;

// 100 m x 100 m floor with a 5 x 5 grid of pillars.
sl::NavMeshBuildInput crowdLevel() {
    // Pillar centres run from -30 to 30 in steps of 15 on both axes. The second argument holds
    // half sizes, so each pillar is 2 m square and 3 m tall, and its centre at 1.5 rests it on the
    // floor at height 0.
    sl::NavMeshBuildInput in;
    in.addQuad(-50, -50, 50, 50, 0);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) in.addBox({-30.0f + 15.0f * i, 1.5f, -30.0f + 15.0f * j}, {1, 1.5f, 1});
    return in;
}

// 300 m x 300 m of rolling ground in 10 m quads with 300 boxes of 1..4 m.
sl::NavMeshBuildInput level300() {
    sl::NavMeshBuildInput in;
    // 31 vertices a side make 30 quads of 10 m, which spans -150 to 150.
    const int n = 31;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            const float fx = -150.0f + 10.0f * x, fz = -150.0f + 10.0f * z;
            in.vertices.push_back({fx, 1.5f * std::sin(fx * 0.03f) * std::cos(fz * 0.025f), fz});
        }
    for (int z = 0; z + 1 < n; ++z)
        for (int x = 0; x + 1 < n; ++x) {
            // Vertices lie row by row along x, so a + 1 is the next one in x and a + n the next
            // one in z. The first quad gives triangles 0, 31, 1 and 1, 31, 32, both wound so that
            // their normals point up.
            const int a = z * n + x;
            in.triangles.insert(in.triangles.end(), {a, a + n, a + 1, a + 1, a + n, a + n + 1});
        }
    // The fixed seed yields the same boxes on every call, so runs are measured on the same
    // geometry.
    unsigned seed = 12345;
    auto rnd = [&seed] {
        // Unsigned arithmetic wraps by definition. The low 8 bits are dropped, and the 24 left fit
        // a float exactly, so the result lies in [0, 1) and cannot round up to 1.
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    for (int i = 0; i < 300; ++i) {
        // Half sizes of 0.5 to 2 m give the 1 to 4 m footprints. With centres at height 1, the
        // boxes reach from -0.5 to 2.5.
        const glm::vec3 half(0.5f + 1.5f * rnd(), 1.5f, 0.5f + 1.5f * rnd());
        in.addBox({-140.0f + 280.0f * rnd(), 1.0f, -140.0f + 280.0f * rnd()}, half,
                  glm::angleAxis(glm::radians(90.0f * rnd()), glm::vec3(0, 1, 0)));
    }
    return in;
}

// Agents line up along z from -44.5 to 44.6 and each crosses 90 m in x to the goal with the same
// z. Lanes are 0.9 m apart, less than the 1 m width of the plain crowd's agents, so neighbours
// interact from the first frame.
glm::vec3 start(int i) { return {-45.0f, 0.0f, -44.5f + 0.9f * float(i)}; }
glm::vec3 goal(int i) { return {45.0f, 0.0f, -44.5f + 0.9f * float(i)}; }

// Each benchmark leaves its mean here for main to print after the runs. The library may call a
// function several times while it settles the iteration count, and the last call's figure stands.
// Zero means the benchmark has stored no result.
double gComponentUs = 0, gRawUs = 0, gStockUs = 0, gBuildS = 0, gCachedMs = 0;

void BM_CrowdThroughAgents(benchmark::State& state) {
    sl::Runtime runtime;
    sl::Scene scene{runtime};
    auto& nav = scene.system<sl::NavigationSystem>();
    nav.setCacheDirectory("");
    nav.setBuildInput(crowdLevel());
    std::vector<sl::NavMeshAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        sl::SceneObject& o = scene.createObject("Agent" + std::to_string(i));
        o.transform().setPosition(start(i));
        agents.push_back(&o.addComponent<sl::NavMeshAgent>());
    }
    // The first frame bakes the mesh, so it runs before destinations are set and outside the timed
    // loop.
    scene.tick(kDt);
    std::vector<bool> outbound(kAgents, true);
    for (int i = 0; i < kAgents; ++i) agents[i]->setDestination(goal(i));
    double total = 0;
    long frames = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kAgents; ++i)
            if (!agents[i]->hasPath()) {
                // An agent without a path is sent back the other way, so the crowd stays busy
                // however many iterations the library asks for.
                outbound[i] = !outbound[i];
                agents[i]->setDestination(outbound[i] ? goal(i) : start(i));
            }
        scene.tick(kDt);
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        ++frames;
    }
    gComponentUs = total / double(frames);
    state.counters["us_per_frame"] = gComponentUs;
}
BENCHMARK(BM_CrowdThroughAgents)->Unit(benchmark::kMicrosecond);

// Detour's own crowd on the same mesh with the same agents and move requests. Argument 1 applies
// the engine's crowd tuning (the same settings the component runs with), 0 leaves Detour's.
void BM_CrowdRaw(benchmark::State& state) {
    const bool tuned = state.range(0) != 0;
    std::vector<unsigned char> data;
    std::string error;
    if (!sl::NavMeshBuilder::build(crowdLevel(), {}, data, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto mesh = sl::NavMesh::fromData(data, error);
    dtCrowd* crowd = dtAllocCrowd();
    // The crowd keeps a pointer to the mesh, which therefore has to outlive it: the crowd is freed
    // at the end of the function, before mesh goes out of scope.
    crowd->init(512, 0.5f, &mesh->detour());
    // This has to follow init, which creates the neighbour grid, and takes the same agent limit
    // and radius.
    if (tuned) sl::NavigationSystem::widenNeighbourGrid(*crowd, 512, 0.5f);
    dtCrowdAgentParams ap{};
    ap.radius = 0.5f;
    ap.height = 2.0f;
    ap.maxAcceleration = 8.0f;
    ap.maxSpeed = 3.5f;
    // With a radius of 0.5 m this looks 6 m around for neighbours, and the path optimisation below
    // reaches 15 m.
    ap.collisionQueryRange = ap.radius * 12.0f;
    ap.pathOptimizationRange = ap.radius * 30.0f;
    ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                     DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    ap.separationWeight = 2.0f;
    const dtNavMeshQuery* q = crowd->getNavMeshQuery();
    const float ext[3] = {1, 2, 1};
    auto request = [&](int idx, const glm::vec3& p) {
        dtPolyRef ref = 0;
        float nearest[3];
        // The search box extends 1 m sideways and 2 m up and down from the point. Filter 0 is the
        // one the agents use, as ap was zeroed. A ref still 0 means no polygon was found, and the
        // agent keeps its former target.
        q->findNearestPoly(&p.x, ext, crowd->getFilter(0), &ref, nearest);
        if (ref) crowd->requestMoveTarget(idx, ref, nearest);
    };
    for (int i = 0; i < kAgents; ++i) {
        const glm::vec3 p = start(i);
        // A new crowd hands out its slots in order, so agent i gets index i, which request and
        // getAgent rely on.
        crowd->addAgent(&p.x, &ap);
    }
    std::vector<bool> outbound(kAgents, true);
    for (int i = 0; i < kAgents; ++i) request(i, goal(i));
    double total = 0;
    long frames = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kAgents; ++i) {
            const dtCrowdAgent* ag = crowd->getAgent(i);
            const glm::vec3 target = outbound[i] ? goal(i) : start(i);
            const float dx = ag->npos[0] - target.x, dz = ag->npos[2] - target.z;
            // Arrival is judged on the ground plane, within 0.1 m, by comparing squares. Height is
            // left out because npos follows the mesh surface while the targets sit at 0.
            if (dx * dx + dz * dz < 0.1f * 0.1f) {
                outbound[i] = !outbound[i];
                request(i, outbound[i] ? goal(i) : start(i));
            }
        }
        crowd->update(kDt, nullptr);
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        ++frames;
    }
    (tuned ? gRawUs : gStockUs) = total / double(frames);
    state.counters["us_per_frame"] = total / double(frames);
    dtFreeCrowd(crowd);
}
BENCHMARK(BM_CrowdRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Build300m(benchmark::State& state) {
    // The geometry is made once, outside the timer, so the figure covers the build alone.
    const sl::NavMeshBuildInput in = level300();
    double total = 0;
    long runs = 0;
    sl::NavMeshBuilder::Stats stats;
    for (auto _ : state) {
        std::vector<unsigned char> data;
        std::string error;
        const auto t0 = std::chrono::steady_clock::now();
        if (!sl::NavMeshBuilder::build(in, {}, data, error, &stats)) {
            state.SkipWithError(error.c_str());
            return;
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
    }
    gBuildS = total / double(runs);
    state.counters["polygons"] = stats.polygons;
    state.counters["KiB"] = double(stats.bytes) / 1024.0;
}
BENCHMARK(BM_Build300m)->Unit(benchmark::kMillisecond);

// A whole bake() of the 300 m level when the cache holds it: hashing the geometry, reading and
// checking the file, loading it into Detour and making the crowd.
void BM_CachedLoad300m(benchmark::State& state) {
    // The process id keeps benchmarks running side by side out of each other's cache.
    const std::string dir = (std::filesystem::temp_directory_path() / ("sl_bench_nav_" + std::to_string(::getpid()))).string();
    sl::Runtime runtime;
    sl::Scene scene{runtime};
    auto& nav = scene.system<sl::NavigationSystem>();
    nav.setCacheDirectory(dir);
    nav.setBuildInput(level300());
    // This untimed bake fills the cache that the timed ones read.
    if (!nav.bake()) {
        state.SkipWithError("bake failed");
        return;
    }
    double total = 0;
    long runs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = nav.bake();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
        // A bake that had to build the mesh again would pass for a slow cached load, so it ends
        // the run with an error.
        if (!ok || !nav.lastBakeFromCache()) {
            state.SkipWithError("not served from the cache");
            break;
        }
    }
    gCachedMs = total / double(runs);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CachedLoad300m)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Initialize takes the library's own flags out of argv, among them the filter that can leave
    // some benchmarks out.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A filtered run can leave the plain crowd's time at 0, so this check avoids dividing by it.
    // As an example, 600 us through the component against 500 us plain prints 1.200, just on
    // target.
    if (gRawUs > 0) {
        std::printf("nav_crowd_overhead: %.3f ratio (target <= 1.2)\n", gComponentUs / gRawUs);
        std::printf("nav_crowd_overhead_baseline: a plain dtCrowd on the same mesh with the engine's settings (agent "
                    "parameters, neighbour grid), the same agents and move requests: %.1f us per frame against %.1f us "
                    "through NavMeshAgent\n", gRawUs, gComponentUs);
    }
    if (gStockUs > 0) {
        std::printf("nav_crowd_tuning: %.3f ratio (target <= 1.0)\n", gRawUs / gStockUs);
        std::printf("nav_crowd_tuning_baseline: the same plain dtCrowd with Detour's own neighbour grid: %.1f us per frame\n",
                    gStockUs);
    }
    std::printf("nav_build_300m: %.3f s (target <= 1)\n", gBuildS);
    std::printf("nav_cached_load: %.3f ms (target <= 10)\n", gCachedMs);
    // Targets are only printed beside the figures; missing one does not change the exit code.
    return 0;
}
