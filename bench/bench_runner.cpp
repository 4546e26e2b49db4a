// Starting a headless run: reading, checking and building a large level, and reading a long
// input script, measured through the runner itself (one frame played, output discarded).
// Headline figures:
//   runner_start_40k_objects_ms: T ms (target <= 2000)   a 40,000-object level (20,000 roots,
//                                                         each with a child; equal names; references)
//   runner_start_200k_events_ms: T ms (target <= 2000)   a 200,000-event script on a small level
#include "app/HeadlessRunner.h"
#include "engine/scene/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

fs::path workDir() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("sl_bench_runner_" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// Roots come in groups of equal names (so paths carry [i]) and half of them point at an earlier
// root, the way guns point at their owners.
std::string bigLevel(int roots) {
    std::string t = R"({"format":1,"name":"big","objects":[)";
    for (int i = 0; i < roots; ++i) {
        if (i) t += ',';
        const std::string name = "Crate" + std::to_string(i / 8);
        const std::string pos = "[" + std::to_string(i % 100) + ",0," + std::to_string(i / 100) + "]";
        t += R"({"name":")" + name + R"(","position":)" + pos +
             R"(,"components":[{"type":"MeshRenderer","fields":{"mesh":"box"}}],)"
             R"("children":[{"name":"Lid","position":[0,0.5,0])";
        if (i % 2 && i > 8)
            t += R"(,"components":[{"type":"MultiAimConstraint","fields":{"constrainedObject":"/Crate)" + std::to_string((i - 8) / 8) +
                 "[" + std::to_string((i - 8) % 8) + R"(]"}}])";
        t += "}]}";
    }
    return t + "]}";
}

std::string longScript(int events) {
    std::string t = R"({"events":[)";
    for (int i = 0; i < events; ++i) {
        if (i) t += ',';
        const std::string at = std::to_string(i * 0.001);
        if (i % 2) t += R"({"at":)" + at + R"(,"axis":"Horizontal","value":0.5})";
        else t += R"({"at":)" + at + R"(,"key":"J","down":)" + (i % 4 ? "false" : "true") + "}";
    }
    return t + "]}";
}

double bestStartMs(const std::vector<std::string>& args, int reps) {
    double best = 1e30;
    for (int r = 0; r < reps; ++r) {
        std::ostringstream out, err;
        const auto t0 = std::chrono::steady_clock::now();
        const int rc = app::HeadlessRunner::main(args, out, err);
        const auto t1 = std::chrono::steady_clock::now();
        if (rc != 0) {
            std::fprintf(stderr, "run failed (%d): %s\n", rc, err.str().c_str());
            return -1;
        }
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    return best;
}

} // namespace

int main() {
    sl::Log::addSink([](const std::string&) {});
    const fs::path level = workDir() / "big.json", small = workDir() / "small.json", script = workDir() / "long.json";
    std::ofstream(level) << bigLevel(20000);
    std::ofstream(small) << R"({"format":1,"objects":[{"name":"Ground"}]})";
    std::ofstream(script) << longScript(200000);
    const double levelMs = bestStartMs({"--headless", "--level-file", level.string(), "--frames", "1"}, 3);
    const double scriptMs =
        bestStartMs({"--headless", "--level-file", small.string(), "--frames", "1", "--script", script.string()}, 3);
    fs::remove_all(workDir());
    if (levelMs < 0 || scriptMs < 0) return 1;
    std::printf("runner_start_40k_objects_ms: %.1f ms (target <= 2000)\n", levelMs);
    std::printf("runner_start_200k_events_ms: %.1f ms (target <= 2000)\n", scriptMs);
    return 0;
}
