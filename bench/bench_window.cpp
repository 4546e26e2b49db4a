// Whole frames of the sandbox level in a 1280 x 720 window, swap included, at the default
// graphics quality, on whatever OpenGL the machine has (Mesa's software renderer on machines
// without a GPU, where fragment shading is nearly all of a frame). Each figure is printed beside
// the same frame with the sun's shadows off, so the shadow pass's share shows. The 4-thread
// figures come from a second run of this program with LP_NUM_THREADS=4 (the software
// renderer's worker count is fixed when its context is made). render_shadow_fragments counts
// the shadow pass's fragment shader invocations with a pipeline-statistics query: the stable
// figure where wall times are noisy. render_window_levels_ms is the slowest frame among every
// level of the build list, the menus and the stress level (one line per level before it).
#include "engine/assets/EngineServices.h"
#include "engine/assets/EngineComponents.h"
#include "engine/assets/QualitySettings.h"
#include "engine/assets/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "game/GameComponents.h"

#include <SDL.h>
#include <valgrind/callgrind.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The runtime main() plays the levels in, for the measuring functions below.
sl::Runtime* gRuntime = nullptr;

constexpr int W = 1280, H = 720;

// Keeps the best real time of each run name ("BM_Window720p/1/...": the argument is in it).
class RunReporter : public benchmark::ConsoleReporter {
public:
    RunReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
    std::map<std::string, double> bestByRun;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            const std::string name = r.benchmark_name();
            const double t = r.GetAdjustedRealTime();
            auto it = bestByRun.find(name);
            if (it == bestByRun.end() || t < it->second) bestByRun[name] = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    sl::Renderer renderer;
    bool ok = false;
    Window() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("bench", 0, 0, W, H, SDL_WINDOW_OPENGL);
        if (window) context = SDL_GL_CreateContext(window);
        if (!context) return;
        SDL_GL_SetSwapInterval(0);
        sl::EngineComponents::registerAll();
        game::GameComponents::registerAll();
        ok = renderer.init() && gRuntime->scenes().loadScene("sandbox");
    }
};

Window& window() {
    static Window* w = new Window; // kept to the end: the GL driver's teardown is not measured
    return *w;
}

void setShadows(bool on) {
    if (sl::Scene* s = gRuntime->scenes().currentScene())
        for (sl::SceneObject* root : s->roots())
            if (sl::Light* sun = root->getComponentInChildren<sl::Light>()) sun->shadows = on;
}

void frame(Window& w) {
    sl::Input::beginFrame(1.0f / 60.0f);
    sl::RenderSystem::setActiveRenderer(&w.renderer, W, H);
    gRuntime->scenes().tick(1.0f / 60.0f);
    sl::RenderSystem::setActiveRenderer(nullptr, 0, 0);
    SDL_GL_SwapWindow(w.window);
}

void BM_Window720p(benchmark::State& state) {
    Window& w = window();
    if (!w.ok) {
        state.SkipWithError("no window, renderer or sandbox level");
        return;
    }
    sl::RenderSettings::setQuality(sl::QualitySettings::qualityLevel());
    sl::Input::setScreenSize(W, H);
    setShadows(state.range(0) != 0);
    for (int i = 0; i < 10; ++i) frame(w); // settle the level and warm the driver's caches
    std::vector<std::uint8_t> px;
    for (auto _ : state) {
        frame(w);
        w.renderer.readPixels(1, 1, px); // waits for the frame to finish
    }
    state.counters["draws"] = w.renderer.stats().drawCalls;
    setShadows(true);
}
BENCHMARK(BM_Window720p)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(2);

// The most fragments one redraw of the shadow map took over two seconds of play.
long shadowFragments() {
    Window& w = window();
    if (!w.ok) return -1;
    sl::RenderSettings::setQuality(sl::QualitySettings::qualityLevel());
    setShadows(true);
    w.renderer.setCountShadowFragments(true);
    long most = -1;
    int redrawn = 0;
    for (int i = 0; i < 120; ++i) {
        frame(w);
        most = std::max(most, w.renderer.stats().shadowFragments);
        redrawn += w.renderer.stats().shadowMapRedrawn ? 1 : 0;
    }
    std::printf("shadow map redrawn in %d of 120 frames\n", redrawn);
    w.renderer.setCountShadowFragments(false);
    return most;
}

// Mean wall time of a frame (swap and the wait for it included) of every playable level of the
// build list, the menus and the stress level, after a second of settling; printed one line per
// level, the worst returned. -1 when none loads.
double levelFrames() {
    Window& w = window();
    if (!w.ok) return -1;
    std::vector<std::string> names;
    for (const auto& e : gRuntime->scenes().buildList().entries()) names.push_back(e.name);
    names.push_back("stress");
    double worst = -1;
    std::string worstName;
    std::vector<std::uint8_t> px;
    for (const std::string& name : names) {
        if (!gRuntime->scenes().loadScene(name)) {
            std::printf("render_window_level %s: does not load\n", name.c_str());
            continue;
        }
        sl::RenderSettings::setQuality(sl::QualitySettings::qualityLevel());
        sl::Input::setScreenSize(W, H);
        for (int i = 0; i < 60; ++i) frame(w); // the first frame bakes the navigation mesh
        w.renderer.readPixels(1, 1, px);
        const int frames = 60;
        double best = 1e30;
        for (int round = 0; round < 3; ++round) {
            const auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < frames; ++i) frame(w);
            w.renderer.readPixels(1, 1, px);
            best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / frames);
        }
        std::printf("render_window_level %s: %.2f ms per frame, %d draw calls\n", name.c_str(), best, w.renderer.stats().drawCalls);
        if (best > worst) worst = best, worstName = name;
    }
    if (worst >= 0) std::printf("render_window_levels_worst: %s\n", worstName.c_str());
    gRuntime->scenes().loadScene("sandbox");
    return worst;
}

// Under callgrind (scripts/frame-instructions): plays `level` for a few frames, then collects
// instructions over `frames` frames only, so that the figure is the frame's and not the load's.
int instructionsOf(const std::string& level, int frames) {
    Window& w = window();
    if (!w.ok || !gRuntime->scenes().loadScene(level)) {
        std::fprintf(stderr, "bench_window: cannot load %s\n", level.c_str());
        return 1;
    }
    sl::RenderSettings::setQuality(sl::QualitySettings::qualityLevel());
    sl::Input::setScreenSize(W, H);
    std::vector<std::uint8_t> px;
    for (int i = 0; i < 5; ++i) frame(w); // the navigation bake and the shaders' first use
    w.renderer.readPixels(1, 1, px);
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    for (int i = 0; i < frames; ++i) frame(w);
    w.renderer.readPixels(1, 1, px);
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(level.c_str());
    std::printf("frames %d\n", frames);
    std::fflush(stdout);
    std::_Exit(0);
}

// Runs this program again with LP_NUM_THREADS=4 and reads its two figures.
bool fourThreadFigures(double& shadows, double& noShadows) {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return false;
    self[n] = 0;
    const std::string cmd = std::string("LP_NUM_THREADS=4 '") + self + "' --four-thread-child --benchmark_min_time=1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return false;
    char line[512];
    int got = 0;
    while (std::fgets(line, sizeof line, p)) {
        double v = 0;
        if (std::sscanf(line, "child_shadows_ms %lf", &v) == 1) shadows = v, ++got;
        if (std::sscanf(line, "child_noshadows_ms %lf", &v) == 1) noShadows = v, ++got;
    }
    return pclose(p) == 0 && got == 2;
}

} // namespace

int main(int argc, char** argv) {
    sl::Runtime runtime; // the levels are built in it
    sl::EngineServices::provide(runtime);
    gRuntime = &runtime;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (argc >= 3 && std::strcmp(argv[1], "--instructions") == 0)
        return instructionsOf(argv[2], argc >= 4 ? std::max(1, std::atoi(argv[3])) : 3);
    bool child = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--four-thread-child") == 0) {
            child = true;
            for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            break;
        }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RunReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double withShadows = -1, without = -1;
    for (const auto& [name, t] : reporter.bestByRun) {
        if (name.rfind("BM_Window720p/1", 0) == 0) withShadows = withShadows < 0 ? t : std::min(withShadows, t);
        if (name.rfind("BM_Window720p/0", 0) == 0) without = without < 0 ? t : std::min(without, t);
    }
    if (child) {
        std::printf("child_shadows_ms %.3f\nchild_noshadows_ms %.3f\n", withShadows, without);
        std::fflush(stdout);
        benchmark::Shutdown();
        std::_Exit(0);
    }
    if (withShadows >= 0) std::printf("render_window_720p_ms: %.2f ms (target <= 16.7)\n", withShadows);
    if (without >= 0) std::printf("render_window_720p_noshadows_ms: %.2f ms (target <= 16.7)\n", without);
    const long fragments = shadowFragments();
    if (fragments >= 0) std::printf("render_shadow_fragments: %ld fragments (target <= 2250000)\n", fragments);
    const double levels = levelFrames();
    if (levels >= 0) std::printf("render_window_levels_ms: %.2f ms (target <= 16.7)\n", levels);
    double s4 = 0, n4 = 0;
    if (fourThreadFigures(s4, n4)) {
        std::printf("render_window_720p_4threads_ms: %.2f ms (target <= 33)\n", s4);
        std::printf("render_window_720p_4threads_noshadows_ms: %.2f ms (target <= 33)\n", n4);
    }
    std::fflush(stdout);
    benchmark::Shutdown();
    std::_Exit(0); // the GL driver's teardown at exit is not part of any figure
}
