// Rendering costs: culling a large level on the CPU, and whole frames of a level-sized scene
// at 1280 x 720 on whatever OpenGL the machine has (llvmpipe on machines without a GPU).
#include "engine/input/Input.h"
#include "engine/terrain/Terrain.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Scene.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

// Two benchmarks share one synthetic scene from buildLevel. One times only
// RenderPipeline::setupCamera and needs no window or OpenGL; the other ticks the scene with an
// active renderer on a hidden SDL window and reads a pixel back each frame. Results go through a
// reporter that keeps the lowest time per benchmark name, and main then looks those names up to
// print its headline lines, so names, units and lookups have to change together.
constexpr int W = 1280, H = 720;

// A level-sized scene: ground, terrain, 400 boxes and spheres, particles and labels.
void buildLevel(sl::Scene& s, int props) {
    // BM_Cull2000 finds this object by the path "/Main Camera" and dereferences the result
    // unchecked, so it must stay a root with this name and a Camera.
    sl::SceneObject& cam = s.createObject("Main Camera");
    cam.tag = "MainCamera";
    cam.addComponent<sl::Camera>();
    cam.transform().setPosition({0, 4, -12});
    cam.transform().setEulerAngles({12, 0, 0});
    s.createObject("Sun").addComponent<sl::Light>();
    s.find("/Sun")->transform().setEulerAngles({50, 30, 0});
    sl::SceneObject& ground = s.createObject("Ground");
    ground.transform().setLocalScale({200, 1, 200});
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<sl::MeshRenderer>().texture = "grid";
    sl::SceneObject& t = s.createObject("Terrain");
    t.transform().setPosition({-100, -0.4f, 40});
    auto& terrain = t.addComponent<sl::Terrain>();
    terrain.size = {200, 12, 100};
    terrain.heightResolution = 129;
    terrain.heights.resize(129 * 129);
    // Scattered but repeatable heights, the same on each run: the remainder 0 to 999 over 4000
    // gives 0 to just under 0.25. For i = 1 the remainder is 761, giving 0.19025.
    for (std::size_t i = 0; i < terrain.heights.size(); ++i) terrain.heights[i] = float((i * 2654435761u) % 1000) / 4000.0f;
    for (int i = 0; i < props; ++i) {
        sl::SceneObject& o = s.createObject("Prop");
        // Rows of 20 props, 6 units apart; i / 20 is an integer division that picks the row. Prop
        // 45 is column 5, row 2, so x = -30 and z = -8. More props only lengthen the grid along z:
        // 400 end at z = 94, 2000 at z = 574.
        o.transform().setPosition({float(i % 20) * 6 - 60, 0.5f, float(i / 20) * 6 - 20});
        auto& r = o.addComponent<sl::MeshRenderer>();
        r.mesh = i % 3 == 0 ? "sphere" : "box";
        r.color.rgba = {0.3f + 0.03f * float(i % 20), 0.5f, 0.7f, 1};
        if (i % 10 == 0) r.texture = "bricks";
    }
    sl::SceneObject& fx = s.createObject("Fx");
    fx.transform().setPosition({0, 1, 0});
    auto& ps = fx.addComponent<sl::ParticleSystem>();
    ps.maxParticles = 400;
    ps.emissionRate = 300;
    ps.startLifetime = 1.0f;
    ps.play();
    fx.addComponent<sl::TextMesh>().text = "+250";
}

void BM_Cull2000(benchmark::State& state) {
    sl::Runtime runtime;
    sl::Scene s{runtime};
    buildLevel(s, 2000);
    sl::Camera* cam = s.find("/Main Camera")->getComponent<sl::Camera>();
    // Declared outside the loop so that iterations share one object instead of timing its
    // construction.
    sl::RenderingData d;
    for (auto _ : state) {
        sl::RenderPipeline::setupCamera(s, *cam, W, H, d);
        benchmark::DoNotOptimize(d.visible.data());
    }
}
BENCHMARK(BM_Cull2000)->Unit(benchmark::kMicrosecond);

// Owns SDL video, the window and the context. A failed step leaves context null, which is what
// callers test; teardown runs in reverse order of creation.
struct Gl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    Gl() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        // SDL reads these attributes when the window and context are created, so they must be set
        // first.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("bench", 0, 0, W, H, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) context = SDL_GL_CreateContext(window);
    }
    ~Gl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

// The library may call this several times per quality level while it settles on an iteration
// count. The static Gl is therefore made once, on the first call, and lasts until exit, while the
// renderer and scene are rebuilt on each call.
void BM_Frame(benchmark::State& state) {
    static Gl gl;
    if (!gl.context) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    sl::Renderer renderer;
    if (!renderer.init()) {
        state.SkipWithError("renderer did not start");
        return;
    }
    sl::RenderSettings::setQuality(int(state.range(0)));
    sl::Input::setScreenSize(W, H);
    sl::Runtime runtime;
    sl::Scene s{runtime};
    buildLevel(s, 400);
    std::vector<std::uint8_t> px;
    for (auto _ : state) {
        sl::RenderSystem::setActiveRenderer(&renderer, W, H);
        s.tick(1.0f / 60.0f);
        renderer.readPixels(1, 1, px); // waits for the frame to finish
    }
    // The renderer is a local, so it is deregistered before it shuts down and goes out of scope.
    sl::RenderSystem::setActiveRenderer(nullptr, 0, 0);
    state.counters["draws"] = renderer.stats().drawCalls;
    renderer.shutdown();
}
// Each Arg is a quality level, and MinTime becomes part of the reported name, which main spells
// out as "min_time:2.000".
BENCHMARK(BM_Frame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Prints the usual console table while also recording the lowest real time per name. Times are in
// the unit each benchmark was registered with, and failed runs are left out, so a skipped
// benchmark gets no entry.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    // Colour only on a terminal, so that the headline lines in a results file start clean.
    RecordingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
    std::map<std::string, double> best;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const double t = r.GetAdjustedRealTime();
            auto it = best.find(r.benchmark_name());
            if (!r.error_occurred && (it == best.end() || t < it->second)) best[r.benchmark_name()] = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    // Must run before the first SDL_Init, which happens inside BM_Frame. The final 0 keeps a
    // driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Prints nothing if no recorded name matches, as when a filter excluded the benchmark. The
    // unit is only a label; no conversion is done.
    auto show = [&](const char* bench, const char* name, const char* unit, const char* target) {
        // Names carry their arguments ("BM_Frame/1/min_time:2.000"): match "bench" exactly or
        // followed by '/'.
        for (auto& [key, t] : reporter.best)
            if (key == bench || key.rfind(std::string(bench) + "/", 0) == 0) {
                std::printf("%s: %.2f %s (target %s)\n", name, t, unit, target);
                break;
            }
    };
    show("BM_Cull2000", "render_cull_2000_us", "us", "<= 1000");
    show("BM_Frame/0/min_time:2.000", "render_frame_q0_ms", "ms", "<= 33");
    show("BM_Frame/1/min_time:2.000", "render_frame_q1_ms", "ms", "<= 50");
    show("BM_Frame/2/min_time:2.000", "render_frame_q2_ms", "ms", "<= 80");
    std::fflush(stdout);
    benchmark::Shutdown();
    return 0;
}
