// Every playable level of the build list (data/build.json from index 2 on, so the levels that
// are added later are timed too), played headless as the runner plays it. One line per level:
//   level NAME: cold load C ms, warm load W ms, frame F ms (max M ms), navigation baked (B ms) then cached (L ms)
// cold: loading the level and its first frame (where the navigation mesh is baked) with an
// empty navigation cache; warm: the same with the cache the cold load filled; frame: the mean
// thread CPU time of a steady frame after a second of play with no input, and the worst of them.
// Loads are wall time (they read files), the best of three; frames are CPU time, so that other
// work on a shared machine counts as little as it can.
// Headline figures (the worst level):
//   levels_worst_cold_load_ms: T ms (target <= 3000)   the first play after an install or a
//                                                       change of the level's geometry
//   levels_worst_warm_load_ms: T ms (target <= 500)
//   levels_worst_frame_ms: T ms (target <= 2.0)
//   levels_sandbox_cold_load_1thread_ms: T ms (target <= 1500)    the sandbox's first load with
//   levels_sandbox_cold_load_4threads_ms: T ms (target <= 500)     the bake on one worker, on four
#include "app/GameFrame.h"
#include "app/PlayStart.h"
#include "engine/ads/Advertisement.h"
#include "engine/assets/EngineServices.h"
#include "engine/assets/EngineComponents.h"
#include "engine/assets/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "game/GameComponents.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The runtime main() plays the levels in, for the measuring functions below.
sl::Runtime* gRuntime = nullptr;

namespace fs = std::filesystem;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kLoadRounds = 3;
constexpr int kSettleFrames = 60;
constexpr int kMeasuredFrames = 600;

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void frame() {
    app::GameFrame::step(*gRuntime, kDt);
}

// How the first frame got its navigation mesh: "baked (T ms)", "cached (T ms)" or "none".
std::string navigation() {
    sl::Scene* scene = gRuntime->scenes().currentScene();
    if (!scene) return "none";
    const sl::NavigationSystem& nav = scene->system<sl::NavigationSystem>();
    if (!nav.baked()) return "none";
    char ms[32];
    std::snprintf(ms, sizeof ms, " (%.1f ms)", nav.lastBakeSeconds() * 1000.0);
    return (nav.lastBakeFromCache() ? "cached" : "baked") + std::string(ms);
}

// Milliseconds from a fresh start to the end of the level's first frame, the navigation cache
// in `cacheDir`; -1 when the level does not load.
// `bakeThreads` 0 bakes on the default workers (one per core, at most eight).
double loadMs(const std::string& level, const fs::path& cacheDir, std::string& nav, int bakeThreads = 0) {
    setenv("STRIKELINE_CACHE", cacheDir.c_str(), 1);
    gRuntime->scenes().reset();
    app::PlayStart::reset(*gRuntime, 0, ":memory:");
    const auto t0 = std::chrono::steady_clock::now();
    if (!gRuntime->scenes().loadScene(level)) return -1;
    if (bakeThreads > 0)
        if (sl::Scene* scene = gRuntime->scenes().currentScene()) scene->system<sl::NavigationSystem>().setBakeThreads(bakeThreads);
    frame();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    nav = navigation();
    return ms;
}

} // namespace

int main() {
    sl::Runtime runtime; // the levels are built in it
    sl::EngineServices::provide(runtime);
    gRuntime = &runtime;
    sl::Log::addSink([](const std::string&) {});
    sl::EngineComponents::registerAll();
    game::GameComponents::registerAll();
    const fs::path work = fs::temp_directory_path() / ("sl_bench_levels_" + std::to_string(::getpid()));
    double worstCold = 0, worstWarm = 0, worstFrame = 0;
    int levels = 0, failed = 0;
    // The names are copied: a level load may read the build list again.
    std::vector<std::string> names;
    for (const auto& e : gRuntime->scenes().buildList().entries()) names.push_back(e.name);
    for (std::size_t i = 2; i < names.size(); ++i) {
        const std::string name = names[i];
        double cold = 1e30, warm = 1e30;
        std::string coldNav, warmNav;
        bool ok = true;
        for (int r = 0; r < kLoadRounds && ok; ++r) {
            const fs::path cache = work / (name + "-" + std::to_string(r));
            fs::remove_all(cache);
            fs::create_directories(cache);
            std::string cn, wn;
            const double c = loadMs(name, cache, cn);
            const double w = c < 0 ? -1 : loadMs(name, cache, wn);
            ok = c >= 0 && w >= 0;
            if (c < cold) cold = c, coldNav = cn; // the navigation figure of the load shown
            if (w < warm) warm = w, warmNav = wn;
        }
        if (!ok) {
            std::printf("level %s: does not load: %s\n", name.c_str(), gRuntime->scenes().lastError().text().c_str());
            ++failed;
            continue;
        }
        // The warm load's level plays on: a second to settle, then the measured frames.
        for (int f = 0; f < kSettleFrames; ++f) frame();
        double sum = 0, worst = 0;
        for (int f = 0; f < kMeasuredFrames; ++f) {
            const double t0 = cpuMs();
            frame();
            const double ms = cpuMs() - t0;
            sum += ms;
            worst = std::max(worst, ms);
        }
        const double mean = sum / kMeasuredFrames;
        std::printf("level %s: cold load %.1f ms, warm load %.1f ms, frame %.3f ms (max %.3f ms), navigation %s then %s\n",
                    name.c_str(), cold, warm, mean, worst, coldNav.c_str(), warmNav.c_str());
        worstCold = std::max(worstCold, cold);
        worstWarm = std::max(worstWarm, warm);
        worstFrame = std::max(worstFrame, mean);
        ++levels;
    }
    // The sandbox's first load (the largest bake) on one worker and on four.
    double sandbox[2] = {1e30, 1e30};
    const int threads[2] = {1, 4};
    for (int t = 0; t < 2; ++t)
        for (int r = 0; r < kLoadRounds; ++r) {
            const fs::path cache = work / ("sandbox-threads-" + std::to_string(threads[t]) + "-" + std::to_string(r));
            fs::remove_all(cache);
            fs::create_directories(cache);
            std::string nav;
            const double ms = loadMs("sandbox", cache, nav, threads[t]);
            if (ms < 0) ++failed;
            sandbox[t] = std::min(sandbox[t], ms);
        }
    gRuntime->scenes().reset();
    runtime.ads().setClient(nullptr);
    std::error_code ec;
    fs::remove_all(work, ec);
    if (levels == 0 || failed > 0) return 1;
    std::printf("levels_worst_cold_load_ms: %.1f ms (target <= 3000)\n", worstCold);
    std::printf("levels_worst_warm_load_ms: %.1f ms (target <= 500)\n", worstWarm);
    std::printf("levels_worst_frame_ms: %.3f ms (target <= 2.0)\n", worstFrame);
    std::printf("levels_sandbox_cold_load_1thread_ms: %.1f ms (target <= 1500)\n", sandbox[0]);
    std::printf("levels_sandbox_cold_load_4threads_ms: %.1f ms (target <= 500)\n", sandbox[1]);
    return 0;
}
