// Animation update of 100 characters: controller (two layers, transitions, events), procedural
// pose of the humanoid skeleton, the IK hook with both foot goals and the two-bone solve.
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Humanoid.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Times the animation update alone for 100 characters that share one parsed two-layer controller.
// World builds the scene and runs one tick. The benchmark loop then alternates drive, which
// changes controller parameters so that transitions keep occurring, with a timed call to
// AnimationSystem::animate. FeetOnGround answers the IK callback for both feet, so the timed part
// includes that work. The average passes through gPerCharacterUs to main, which prints it after
// the benchmarks have run.
const char* kController = R"({
  "parameters": [{"name": "RUUNi", "type": "bool"}, {"name": "speed", "type": "float"},
                 {"name": "fire", "type": "bool"}, {"name": "Attack", "type": "trigger"}],
  "layers": [
    {"name": "Base", "states": [
        {"name": "Idle", "clip": "idle"}, {"name": "Walk", "clip": "walk"}, {"name": "Run", "clip": "run"},
        {"name": "Attack", "clip": "melee"}],
     "transitions": [
        {"from": "any", "to": "Attack", "conditions": [{"parameter": "Attack", "mode": "if"}], "duration": 0.1},
        {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "RUUNi", "mode": "if"}], "duration": 0.2},
        {"from": "Walk", "to": "Run", "conditions": [{"parameter": "speed", "mode": "greater", "value": 0.5}], "duration": 0.2},
        {"from": "Run", "to": "Walk", "conditions": [{"parameter": "speed", "mode": "less", "value": 0.5}], "duration": 0.2},
        {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "RUUNi", "mode": "ifNot"}], "duration": 0.2},
        {"from": "Attack", "to": "Idle", "hasExitTime": true, "exitTime": 1.0, "duration": 0.2}]},
    {"name": "UpperBody", "weight": 1,
     "mask": ["Spine", "Chest", "Neck", "Head", "LeftShoulder", "LeftUpperArm", "LeftLowerArm", "LeftHand",
              "RightShoulder", "RightUpperArm", "RightLowerArm", "RightHand"],
     "states": [{"name": "Empty"}, {"name": "Aim", "clip": "aim"}],
     "transitions": [
        {"from": "Empty", "to": "Aim", "conditions": [{"parameter": "fire", "mode": "if"}], "duration": 0.15},
        {"from": "Aim", "to": "Empty", "conditions": [{"parameter": "fire", "mode": "ifNot"}], "duration": 0.15}]}
  ]})";

// Places both feet a little above where the clip put them, as a foot-placement pass would.
class FeetOnGround : public sl::Behaviour {
    SL_COMPONENT(FeetOnGround)
public:
    // Not owned. onAnimatorIK uses it without a null check, so it has to be set before the first
    // tick.
    sl::Animator* animator = nullptr;
    int events = 0;
    void onAnimationEvent(const std::string&) override { ++events; }
    void onAnimatorIK(int) override {
        for (sl::AvatarIKGoal g : {sl::AvatarIKGoal::LeftFoot, sl::AvatarIKGoal::RightFoot}) {
            glm::vec3 p = animator->getIKPosition(g);
            // Only raises a foot: a height of 0.02 becomes 0.05, while a foot lifted to 0.3 stays
            // where the clip has it.
            p.y = std::max(p.y, 0.05f);
            animator->setIKPosition(g, p);
            animator->setIKPositionWeight(g, 1);
        }
    }
};

struct World {
    // Declared before scene, which is constructed from it, so it is also destroyed after scene.
    sl::Runtime runtime;
    sl::Scene scene{runtime};
    std::vector<sl::Animator*> animators;
    explicit World(int n) {
        std::string error;
        auto ctl = sl::AnimatorController::parse(kController, "bench", error);
        if (!ctl) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::abort();
        }
        // The controller is parsed once, before this loop, and the same result goes to every
        // character.
        for (int i = 0; i < n; ++i) {
            sl::SceneObject& o = scene.createObject("Char" + std::to_string(i));
            // A grid ten wide with 2 units between neighbours: character 23 stands at x 6, z 4.
            o.transform().setPosition(glm::vec3(float(i % 10) * 2, 0, float(i / 10) * 2));
            o.addComponent<sl::Humanoid>();
            sl::Animator& a = o.addComponent<sl::Animator>();
            a.setController(ctl);
            o.addComponent<FeetOnGround>().animator = &a;
            animators.push_back(&a);
        }
        // Runs one whole frame here, so that first-frame work stays out of the measured total.
        scene.tick(1.0f / 60);
    }
    // Varies the parameters so that states and blends change over time.
    void drive(long frame) {
        for (std::size_t i = 0; i < animators.size(); ++i) {
            // Each character runs through a 240-frame cycle, 7 frames ahead of the one before, so
            // they don't all change state together. At frame 0 character 10 has k = 70: RUUNi and
            // fire are on and speed is 0.3.
            const long k = (frame + long(i) * 7) % 240;
            animators[i]->setBool("RUUNi", k > 40);
            // The two values lie on either side of the 0.5 threshold between Walk and Run.
            animators[i]->setFloat("speed", k > 120 ? 1.0f : 0.3f);
            animators[i]->setBool("fire", k > 60 && k < 200);
            // Equality, not a range, so the trigger is set on one frame per cycle. Character 31
            // starts at k = 217 and gets it on frame 3.
            if (k == 220) animators[i]->setTrigger("Attack");
        }
    }
};

constexpr int kCharacters = 100;
// The library may call the benchmark several times while it settles the iteration count; each call
// overwrites this, so the last one is reported.
double gPerCharacterUs = 0;

void BM_AnimateCharacters(benchmark::State& state) {
    World w(kCharacters);
    auto& sys = w.scene.system<sl::AnimationSystem>();
    long frame = 0;
    double total = 0;
    long frames = 0;
    for (auto _ : state) {
        // Runs before t0 is read, so setting parameters is left out of us_per_character, though
        // the library's own time per iteration includes it.
        w.drive(frame++);
        const auto t0 = std::chrono::steady_clock::now();
        sys.animate(1.0f / 60);
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        ++frames;
    }
    // For example, 50000 us over 100 frames is 500 us a frame, or 5 us per character.
    gPerCharacterUs = total / double(frames) / kCharacters;
    state.counters["us_per_character"] = gPerCharacterUs;
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_AnimateCharacters)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("anim_update_per_character: %.2f us (target <= 10)\n", gPerCharacterUs);
    return 0;
}
