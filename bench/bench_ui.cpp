// The UI of a busy HUD: 100 elements (images, texts, nested panels, canvas groups) on one
// canvas. Measures building the draw list and routing a frame with four touches (press, drag,
// release) through the pointer routing.
//
// Headline figures:
//   ui_draw_list_us: microseconds per draw list of the HUD (target <= 50)
//   ui_pointer_frame_us: microseconds per UI frame with four moving touches (target <= 50)
#include "engine/input/Input.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

#include "BestTimeReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Gives each control a handler for press, drag and release, so a touch routed to one ends in a
// real virtual call. The shared count is never read back; it only gives the handlers something to
// do.
class Counter : public sl::Behaviour {
    SL_COMPONENT(Counter)
public:
    int n = 0;
    void onPointerDown(const sl::PointerEvent&) override { ++n; }
    void onDrag(const sl::PointerEvent&) override { ++n; }
    void onPointerUp(const sl::PointerEvent&) override { ++n; }
};

struct Hud {
    // Must stay declared before the scene, which is built from it and, members being destroyed in
    // reverse order, goes first.
    sl::Runtime runtime;
    sl::Scene scene{runtime};
    Hud() {
        // Input is static and outlives each Hud. The library may call a benchmark function several
        // times, and a run whose iteration count is not a multiple of ten ends with fingers still
        // down.
        sl::Input::reset();
        sl::Input::setScreenSize(1920, 1080);
        sl::SceneObject& root = scene.createObject("HUD");
        root.addComponent<sl::Canvas>();
        root.addComponent<sl::RectTransform>();
        // 20 panels of 4 controls (image + label) = 20 + 80 elements.
        for (int p = 0; p < 20; ++p) {
            sl::SceneObject& panel = scene.createObject("Panel" + std::to_string(p), &root.transform());
            auto& prt = panel.addComponent<sl::RectTransform>();
            // A grid of five columns and four rows, with integer division picking the row: panel 7
            // gets column 2, row 1, so its anchor is (0.4, 0.25).
            prt.anchorMin = prt.anchorMax = glm::vec2(float(p % 5) / 5.0f, float(p / 5) / 4.0f);
            prt.pivot = glm::vec2(0);
            prt.sizeDelta = glm::vec2(250, 170);
            panel.addComponent<sl::CanvasGroup>().alpha = 0.8f;
            panel.addComponent<sl::Image>().color.rgba = glm::vec4(0, 0, 0, 0.2f);
            for (int c = 0; c < 4; ++c) {
                sl::SceneObject& ctl = scene.createObject("Ctl", &panel.transform());
                auto& rt = ctl.addComponent<sl::RectTransform>();
                // Two by two at the quarter points of the panel: control 1 sits at (0.75, 0.25),
                // control 2 at (0.25, 0.75).
                rt.anchorMin = rt.anchorMax = glm::vec2(0.25f + 0.5f * float(c % 2), 0.25f + 0.5f * float(c / 2));
                rt.sizeDelta = glm::vec2(100, 70);
                ctl.addComponent<sl::Image>();
                // Only controls 0 and 2 carry text, which makes 40 labels over the 20 panels.
                if (c % 2 == 0) ctl.addComponent<sl::Text>().text = "Label";
                ctl.addComponent<Counter>();
            }
        }
        scene.system<sl::UISystem>();
    }
};

void BM_DrawList(benchmark::State& state) {
    Hud hud;
    auto& ui = hud.scene.system<sl::UISystem>();
    // The HUD is built before the loop and so is not timed; using the size keeps the call from
    // being optimised away.
    for (auto _ : state) benchmark::DoNotOptimize(ui.buildDrawList().size());
}
BENCHMARK(BM_DrawList)->Unit(benchmark::kMicrosecond);

void BM_PointerFrame(benchmark::State& state) {
    Hud hud;
    auto& ui = hud.scene.system<sl::UISystem>();
    int frame = 0;
    for (auto _ : state) {
        // Four fingers: pressed on frame 0, dragged on 1..8, released on 9.
        const int phase = frame % 10;
        for (int f = 0; f < 4; ++f) {
            // Fingers start 400 apart and move 10 on both axes per frame: finger 2 in phase 3 is
            // at (1030, 330).
            const glm::vec2 p(200.0f + 400.0f * float(f) + 10.0f * float(phase), 300.0f + 10.0f * float(phase));
            if (phase == 0) sl::Input::pointerDown(f, p);
            else if (phase == 9) sl::Input::pointerUp(f, p);
            else sl::Input::pointerMove(f, p);
        }
        // The frame's touches are handed to Input first, then Input's frame begins, then the UI's;
        // all three steps are timed.
        sl::Input::beginFrame(0.016f);
        ui.beginFrame();
        ++frame;
    }
}
BENCHMARK(BM_PointerFrame)->Unit(benchmark::kMicrosecond);


} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BestTimeReporter reporter(BestTimeReporter::Clock::Real);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The key must match the benchmark function's name. A benchmark left out by a filter has no
    // entry, and its figure is not printed.
    if (auto it = reporter.best.find("BM_DrawList"); it != reporter.best.end())
        std::printf("ui_draw_list_us: %.2f us (target <= 50)\n", it->second);
    if (auto it = reporter.best.find("BM_PointerFrame"); it != reporter.best.end())
        std::printf("ui_pointer_frame_us: %.2f us (target <= 50)\n", it->second);
    std::fflush(stdout);
    benchmark::Shutdown();
    return 0;
}
