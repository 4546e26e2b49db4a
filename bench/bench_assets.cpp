// Level loading: parsing and prefab expansion, then building the objects into a scene.
// Headline figure:
//   assets_level_load_ms: T ms (target <= 50)   a 1,000-object level (half of them prefab
//                                                instances with overrides), parse to built scene
#include "engine/assets/DataPaths.h"
#include "engine/assets/EngineComponents.h"
#include "engine/assets/EngineServices.h"
#include "engine/assets/LevelLoader.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Measures how long a generated level of 1,000 objects takes to go from JSON text to a built
// scene. One benchmark covers parsing with prefab expansion, another covers building from a
// document prepared beforehand, and bestLoadMs times both steps together for the headline. All
// three share the one-time setUp and the text from levelText, whose prefab lives in a temporary
// directory. main removes that directory at the end.
constexpr int kObjects = 1000;

// The static initialiser writes the prefab on the first call; later calls just return the path.
// The temporary stream closes at the end of its statement, so the file is complete before anyone
// gets the path.
std::filesystem::path dataDir() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / "sl_bench_assets";
        std::filesystem::create_directories(d / "prefabs");
        std::ofstream(d / "prefabs" / "crate.json")
            << R"({"format":1,"root":{"name":"Crate","components":[
                 {"type":"MeshRenderer","fields":{"mesh":"box","color":"#a08060"}},
                 {"type":"BoxCollider","fields":{"size":[1,1,1]}}],
                 "children":[{"name":"Lid","position":[0,0.5,0],
                   "components":[{"type":"MeshRenderer","fields":{"mesh":"box"}}]}]}})";
        return d;
    }();
    return dir;
}

std::string levelText() {
    std::string t = R"({"format":1,"objects":[)";
    for (int i = 0; i < kObjects; ++i) {
        if (i) t += ',';
        // Rows of 40: object 41 lands at [1,0,1] and, being odd, is a crate instance whose
        // override recolours the renderer of its Lid child.
        const std::string pos = "[" + std::to_string(i % 40) + ",0," + std::to_string(i / 40) + "]";
        if (i % 2)
            t += R"({"prefab":"prefabs/crate.json","name":"Crate)" + std::to_string(i) + R"(","position":)" + pos +
                 R"(,"overrides":{"./Lid:MeshRenderer":{"color":"#ff0000"}}})";
        else
            t += R"({"name":"Block)" + std::to_string(i) + R"(","position":)" + pos +
                 R"(,"components":[{"type":"MeshRenderer","fields":{"mesh":"box"}},{"type":"BoxCollider"}]})";
    }
    return t + "]}";
}

void setUp() {
    static bool done = false;
    // Both benchmarks and bestLoadMs call this, and the library can run a benchmark function
    // repeatedly, so the guard keeps registration and the log sink from being added twice.
    if (done) return;
    done = true;
    sl::EngineComponents::registerAll();
    sl::Log::addSink([](const std::string&) {});
    // The level text names its prefab by a relative path, so the root must be set before any text
    // is prepared.
    sl::DataPaths::setRoot(dataDir());
}

void BM_PrepareLevel(benchmark::State& state) {
    setUp();
    // Built outside the loop so that assembling the string isn't timed.
    const std::string text = levelText();
    for (auto _ : state) {
        sl::LevelLoader::Document doc;
        sl::LoadError err;
        if (!sl::LevelLoader::prepareText(text, "bench.json", doc, err)) state.SkipWithError(err.text().c_str());
        benchmark::DoNotOptimize(doc.root);
    }
}
BENCHMARK(BM_PrepareLevel)->Unit(benchmark::kMillisecond);

void BM_BuildLevel(benchmark::State& state) {
    setUp();
    // Prepared once and reused by every iteration, which leaves only scene creation and building
    // in the timed part.
    sl::LevelLoader::Document doc;
    sl::LoadError err;
    if (!sl::LevelLoader::prepareText(levelText(), "bench.json", doc, err)) {
        state.SkipWithError(err.text().c_str());
        return;
    }
    for (auto _ : state) {
        sl::Runtime runtime;
        sl::EngineServices::provide(runtime);
        sl::Scene scene{runtime};
        if (!sl::LevelLoader::build(scene, doc, err)) state.SkipWithError(err.text().c_str());
        benchmark::DoNotOptimize(scene.objectCount());
        state.PauseTiming(); // freeing the scene is not loading
        scene.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildLevel)->Unit(benchmark::kMillisecond);

// The whole load, best of several, for the headline line.
double bestLoadMs() {
    setUp();
    const std::string text = levelText();
    // Larger than any real load time, so the first repetition replaces it.
    double best = 1e30;
    for (int rep = 0; rep < 10; ++rep) {
        const auto t0 = std::chrono::steady_clock::now();
        sl::LevelLoader::Document doc;
        sl::LoadError err;
        sl::Runtime runtime;
        sl::EngineServices::provide(runtime);
        sl::Scene scene{runtime};
        // Short-circuiting means build runs only on a document that was prepared successfully, and
        // err describes whichever step failed. The -1 returned then makes main exit with 1.
        if (!sl::LevelLoader::prepareText(text, "bench.json", doc, err) || !sl::LevelLoader::build(scene, doc, err)) {
            std::printf("assets_level_load_ms: failed: %s\n", err.text().c_str());
            return -1;
        }
        // Read before the scene and runtime go out of scope, so tearing them down isn't counted,
        // while creating them is.
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    // Runs outside the library, so the headline is measured even when a filter leaves out both
    // benchmarks.
    const double ms = bestLoadMs();
    if (ms < 0) return 1;
    std::printf("assets_level_load_ms: %.2f ms (target <= 50)\n", ms);
    std::fflush(stdout);
    benchmark::Shutdown();
    // Has to follow the last load, since preparing the level needs the prefab file.
    std::filesystem::remove_all(dataDir());
    return 0;
}
