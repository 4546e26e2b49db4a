// Frame dispatch cost of the scene: Scene::tick driving 10,000 behaviours' physicsStep, update
// and lateUpdate hooks (one fixed step per frame), against a plain loop making the same virtual
// calls over the same objects. Also counts heap allocations in steady-state frames, with and
// without running routines.
//
// Headline lines:
//   scene_dispatch_ratio: R ratio (target <= 3)
//   scene_idle_frame_allocations: N count (target <= 0)   (the stress level reports the busy figure)

#include "AllocationCounter.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"

#include "BestTimeReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <unistd.h>


namespace {

constexpr int kBehaviours = 10000;
constexpr int kRoutines = 200;
constexpr float kFrame = 0.02f; // equal to the fixed step: exactly one fixed step per frame

class Ticker final : public sl::Behaviour {
    SL_COMPONENT(Ticker)
public:
    std::uint64_t calls = 0;
    void physicsStep() override { ++calls; }
    void update() override { ++calls; }
    void lateUpdate() override { ++calls; }
};

sl::Routine waitLoop(Ticker& t) {
    for (;;) {
        co_await sl::NextFrame{};
        ++t.calls;
        co_await sl::WaitForSeconds{0.05f};
        co_await sl::EndOfFrame{};
    }
}

struct World {
    sl::Runtime runtime;
    sl::Scene scene{runtime};
    std::vector<sl::Behaviour*> behaviours;

    explicit World(bool withRoutines) {
        scene.time().setFixedDeltaTime(kFrame);
        behaviours.reserve(kBehaviours);
        for (int i = 0; i < kBehaviours; ++i) {
            std::string name = std::to_string(i);
            sl::SceneObject& o = scene.createObject(name);
            behaviours.push_back(&o.addComponent<Ticker>());
        }
        if (withRoutines)
            for (int i = 0; i < kRoutines; ++i) {
                auto* t = static_cast<Ticker*>(behaviours[std::size_t(i) * (kBehaviours / kRoutines)]);
                t->startRoutine(waitLoop(*t));
            }
        // Starts run and every container reaches its working size.
        for (int i = 0; i < 10; ++i) scene.tick(kFrame);
    }
};

void BM_SceneTick(benchmark::State& state) {
    World w(false);
    for (auto _ : state) w.scene.tick(kFrame);
    state.SetItemsProcessed(state.iterations() * kBehaviours * 3);
}
BENCHMARK(BM_SceneTick)->Unit(benchmark::kMicrosecond);

void BM_PlainVirtualLoop(benchmark::State& state) {
    World w(false);
    const std::vector<sl::Behaviour*>& bs = w.behaviours;
    for (auto _ : state) {
        for (sl::Behaviour* b : bs) b->physicsStep();
        for (sl::Behaviour* b : bs) b->update();
        for (sl::Behaviour* b : bs) b->lateUpdate();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBehaviours * 3);
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

void BM_SceneTickWithRoutines(benchmark::State& state) {
    World w(true);
    for (auto _ : state) w.scene.tick(kFrame);
}
BENCHMARK(BM_SceneTickWithRoutines)->Unit(benchmark::kMicrosecond);

// The most allocations any one of `frames` steady-state frames made.
std::size_t worstFrameAllocations(bool withRoutines, int frames) {
    World w(withRoutines);
    std::size_t worst = 0;
    for (int i = 0; i < frames; ++i) {
        const std::size_t before = AllocationCounter::allocations();
        w.scene.tick(kFrame);
        worst = std::max(worst, AllocationCounter::allocations() - before);
    }
    return worst;
}


} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BestTimeReporter reporter(BestTimeReporter::Clock::Cpu);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    auto tick = reporter.best.find("BM_SceneTick");
    auto plain = reporter.best.find("BM_PlainVirtualLoop");
    if (tick != reporter.best.end() && plain != reporter.best.end() && plain->second > 0) {
        const double perHookTick = tick->second * 1000.0 / (kBehaviours * 3);
        const double perHookPlain = plain->second * 1000.0 / (kBehaviours * 3);
        std::printf("scene_hook_ns: %.2f ns (plain virtual call %.2f ns)\n", perHookTick, perHookPlain);
        std::printf("scene_dispatch_ratio: %.2f ratio (target <= 3)\n", tick->second / plain->second);
    }
    // The counter must see the set-up's allocations, or a zero below would prove nothing.
    const std::size_t atStart = AllocationCounter::allocations();
    { World probe(false); }
    if (AllocationCounter::allocations() == atStart) {
        std::printf("scene_idle_frame_allocations: the allocation counter is not in use\n");
        return 1;
    }
    const std::size_t hooksOnly = worstFrameAllocations(false, 200);
    const std::size_t withRoutines = worstFrameAllocations(true, 200);
    std::printf("scene_idle_frame_allocations: %zu count (target <= 0)\n", std::max(hooksOnly, withRoutines));
    if (withRoutines != hooksOnly)
        std::printf("scene_idle_frame_allocations_detail: hooks only %zu, with %d routines %zu\n", hooksOnly, kRoutines,
                    withRoutines);
    std::fflush(stdout);
    benchmark::Shutdown();
    return 0;
}
