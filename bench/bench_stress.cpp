// The stress level (data/levels/stress.json) played headless: a town merged into one mesh, 100
// soldiers attacking and chasing the player with their guns, and 500 bullets kept in the air.
// Run it on one core (taskset -c N); every figure is the best of several rounds, timed in the
// thread's own CPU time, so that other work on a shared machine does not count.
//   stress_frame_ms: T ms (target <= 2.0)            one whole frame (no rendering), with the
//                                                    split by part and system printed after it
//   stress_scaling: R ratio (target <= 0.15)         frame cost at 25/125, 50/250, 100/500,
//                                                    200/1000 and 400/2000 soldiers/bullets against a straight
//                                                    line fitted through them: the largest
//                                                    residual as a share of the measured cost
//   scene_frame_allocations: N count (target <= 0)   heap allocations in the worst steady frame
//   stress_memory_per_soldier_kib: M KiB (target <= 64)  heap in use per soldier (every malloc, the
//                                                    libraries' too) beyond the level with
//                                                    one soldier (what soldiers share excluded)
// The baselines are the level itself: the scaling line is fitted to the level's own costs and
// the memory is the difference to the same level with one soldier left.
#include "AllocationCounter.h"
#include "game/GameComponents.h"

#include "engine/assets/EngineComponents.h"
#include "engine/assets/EngineServices.h"
#include "engine/assets/LevelLoader.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/scene/FrameCostReport.h"
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <new>
#include <string>
#include <vector>


namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::string nameOf(const nlohmann::json& o) {
    const auto it = o.find("name");
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}
constexpr int kWarmup = 300; // 5 s: the navigation mesh is baked, the soldiers see, draw and fire

// The stress level with `soldiers` soldiers (its own 100, fewer, or copies of them further out)
// and `bullets` bullets.
struct Stress {
    sl::Runtime runtime;
    std::unique_ptr<sl::Scene> scene;
    bool ok = false;
    Stress(int soldiers, int bullets) {
        sl::EngineServices::provide(runtime);
        scene = std::make_unique<sl::Scene>(runtime);
        scene->system<sl::NavigationSystem>().setCacheDirectory("");
        sl::LevelLoader::Document doc;
        sl::LoadError err;
        if (!sl::LevelLoader::prepare("levels/stress.json", doc, err)) {
            std::fprintf(stderr, "%s\n", err.text().c_str());
            return;
        }
        nlohmann::json& objects = doc.root["objects"];
        nlohmann::json all = nlohmann::json::array(), kept = nlohmann::json::array();
        for (const nlohmann::json& o : objects) {
            const std::string name = nameOf(o);
            if (name.rfind("Soldier", 0) == 0) {
                all.push_back(o);
                continue;
            }
            if (name == "FrameCost") continue; // measured here instead
            nlohmann::json copy = o;
            if (name == "BulletSpawner")
                for (nlohmann::json& c : copy["components"])
                    if (c["type"] == "BulletSpawner") c["fields"]["bullets"] = bullets;
            kept.push_back(std::move(copy));
        }
        for (int i = 0; i < soldiers && !all.empty(); ++i) {
            nlohmann::json s = all[std::size_t(i) % all.size()];
            if (i >= int(all.size())) { // a further ring of copies, 6 m out
                auto& p = s["position"];
                const float x = p[0], z = p[2], r = std::hypot(x, z);
                const float k = (r + 6.0f * float(i / int(all.size()))) / std::max(r, 0.1f);
                p[0] = x * k;
                p[2] = z * k;
                s["name"] = std::string("Soldier") + std::to_string(i);
            }
            kept.push_back(s);
        }
        objects = kept;
        if (!sl::LevelLoader::build(*scene, doc, err)) {
            std::fprintf(stderr, "%s\n", err.text().c_str());
            return;
        }
        for (int i = 0; i < kWarmup; ++i) scene->tick(kFrame);
        ok = true;
    }
    // Milliseconds of CPU time per frame: the best of `rounds` runs of `frames` frames.
    double frameMs(int rounds, int frames) {
        auto cpuMs = [] {
            timespec t{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
        };
        double best = 1e30;
        for (int r = 0; r < rounds; ++r) {
            const double t0 = cpuMs();
            for (int i = 0; i < frames; ++i) scene->tick(kFrame);
            best = std::min(best, (cpuMs() - t0) / frames);
        }
        return best;
    }
};

} // namespace

// The split of one frame of the level with `soldiers` soldiers and `bullets` bullets, for
// profiling one size on its own (bench_stress SOLDIERS BULLETS [FRAMES]).
int profileOne(int soldiers, int bullets, int frames) {
    Stress s(soldiers, bullets);
    if (!s.ok) return 1;
    s.scene->setProfiling(true);
    const double t0 = s.frameMs(1, frames);
    std::vector<sl::Scene::Cost> costs;
    s.scene->costs(costs);
    std::sort(costs.begin(), costs.end(), [](auto& a, auto& b) { return a.ms > b.ms; });
    std::printf("%d soldiers, %d bullets: %.3f ms per frame (profiled);", soldiers, bullets, t0);
    for (auto& c : costs)
        if (c.ms >= 0.001) std::printf(" %s %.3f;", c.name.c_str(), c.ms);
    std::printf("\n");
    return 0;
}

int main(int argc, char** argv) {
    sl::EngineComponents::registerAll();
    game::GameComponents::registerAll();
    if (argc >= 3 && argv[1][0] != '-')
        return profileOne(std::atoi(argv[1]), std::atoi(argv[2]), argc >= 4 ? std::atoi(argv[3]) : 300);
    int status = 0;

    // The level as it ships: cost, split, allocations.
    double frameMs = 0;
    {
        Stress s(100, 500);
        if (!s.ok) return 1;
        frameMs = s.frameMs(5, 120);
        std::printf("stress_frame_ms: %.3f ms (target <= 2.0)\n", frameMs);
        s.scene->setProfiling(true);
        for (int i = 0; i < 120; ++i) s.scene->tick(kFrame);
        std::vector<sl::Scene::Cost> costs;
        s.scene->costs(costs);
        s.scene->setProfiling(false);
        std::sort(costs.begin(), costs.end(), [](auto& a, auto& b) { return a.ms > b.ms; });
        std::printf("stress_frame_split:");
        for (auto& c : costs)
            if (c.ms >= 0.001) std::printf(" %s %.3f;", c.name.c_str(), c.ms);
        std::printf(" (ms per frame, profiled)\n");
        std::size_t worst = 0, total = 0;
        for (int i = 0; i < 240; ++i) {
            const std::size_t before = AllocationCounter::allocations();
            s.scene->tick(kFrame);
            worst = std::max(worst, AllocationCounter::allocations() - before);
            total += AllocationCounter::allocations() - before;
        }
        std::printf("scene_frame_allocations: %zu count (target <= 0)\n", worst);
        std::printf("scene_frame_allocations_detail: %zu allocations in 240 frames of the stress level\n", total);
    }

    // Memory per soldier: the same level with one soldier, then with all of them. One soldier,
    // not none, so that what every soldier shares (the model his body is drawn from, his
    // animation controller) is in both and is not counted as each soldier's.
    {
        constexpr int kFew = 1, kMany = 100;
        const long long base0 = AllocationCounter::liveBytes();
        long long few = 0, many = 0;
        {
            Stress s(kFew, 500);
            few = AllocationCounter::liveBytes() - base0;
        }
        const long long base1 = AllocationCounter::liveBytes();
        {
            Stress s(kMany, 500);
            many = AllocationCounter::liveBytes() - base1;
        }
        const double kib = double(many - few) / double(kMany - kFew) / 1024.0;
        std::printf("stress_memory_per_soldier_kib: %.1f KiB (target <= 64)\n", kib);
        std::printf("stress_memory_detail: level with %d soldier %.1f MiB, with %d %.1f MiB\n", kFew,
                    double(few) / 1048576.0, kMany, double(many) / 1048576.0);
    }

    // Scaling: soldiers and bullets doubled together, fitted to a straight line in the scale.
    {
        constexpr int kSizes = 5;
        const int soldiers[kSizes] = {25, 50, 100, 200, 400}, bullets[kSizes] = {125, 250, 500, 1000, 2000};
        double cost[kSizes], scale[kSizes];
        // Each size is played three times from its start, and its best is kept: a machine shared
        // with other work slows one run's memory traffic by up to a tenth at 200 soldiers, which
        // the thread's CPU time alone does not filter out.
        for (int i = 0; i < kSizes; ++i) {
            cost[i] = 1e30;
            for (int run = 0; run < 3; ++run) {
                Stress s(soldiers[i], bullets[i]);
                if (!s.ok) return 1;
                cost[i] = std::min(cost[i], s.frameMs(3, 90));
            }
            scale[i] = double(soldiers[i]) / 25.0;
        }
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (int i = 0; i < kSizes; ++i) {
            sx += scale[i];
            sy += cost[i];
            sxx += scale[i] * scale[i];
            sxy += scale[i] * cost[i];
        }
        const double b = (kSizes * sxy - sx * sy) / (kSizes * sxx - sx * sx), a = (sy - b * sx) / kSizes;
        double worst = 0;
        // As a share of the measured cost: a line bent by a costly largest size can pass near or
        // below zero at the smallest, where a share of the fitted cost would read huge, or
        // negative and be passed over.
        for (int i = 0; i < kSizes; ++i) worst = std::max(worst, std::abs(cost[i] - (a + b * scale[i])) / cost[i]);
        std::printf("stress_scaling: %.3f ratio (target <= 0.15)\n", worst);
        std::printf("stress_scaling_fit: cost = %.3f + %.3f ms per 25 soldiers and 125 bullets; measured", a, b);
        for (int i = 0; i < kSizes; ++i) std::printf(" %d/%d %.3f ms;", soldiers[i], bullets[i], cost[i]);
        std::printf(" largest residual %.1f %%\n", worst * 100);
        std::printf("stress_scaling_per_soldier: us per soldier per frame");
        for (int i = 0; i < kSizes; ++i) std::printf(" %d: %.2f;", soldiers[i], 1000.0 * cost[i] / soldiers[i]);
        std::printf("\n");
    }
    std::fflush(stdout);
    return status;
}
