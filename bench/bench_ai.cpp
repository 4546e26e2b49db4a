// Enemy soldiers: the per-frame cost of 100 enemies in their attack state (sensor, state
// machine, locomotion, view cone, gun with its bullets, reload check, aiming chain), and the
// sensor's scan against the raw overlap and line casts it is made of.
// Headline figures:
//   ai_enemy_update_us: T us (target <= 10)        per enemy per frame, one core; physics, crowd
//                                                  and animation are not in it (the whole frame
//                                                  is printed beside it for reference)
//   ai_sensor_scan_overhead: R ratio (target <= 1.3)  AiSensor::Scan / the same scan written out
//                                                  (overlap, height and wedge test, line casts,
//                                                  the list of what is seen) over the engine's
//                                                  queries
#include "game/GameComponents.h"
#include "game/ai/AiAgent.h"
#include "game/ai/AiLocomotion.h"
#include "game/ai/AiReload.h"
#include "game/ai/AiSensor.h"
#include "game/ai/AiWeapons.h"
#include "game/ai/FieldOfView.h"
#include "game/ai/WeaponIK.h"
#include "game/core/GameLayers.h"

#include "engine/assets/EngineComponents.h"
#include "engine/assets/EngineServices.h"
#include "engine/assets/LevelLoader.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

#include "BestTimeReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kEnemies = 100;
constexpr float kDt = 1.0f / 60.0f;

std::string arena() {
    std::string t = R"({"format":1,"name":"bench_ai","objects":[)"
                    R"({"name":"Ground","tag":"Ground","layer":"Ground","position":[0,-0.5,0],"scale":[120,1,120],)"
                    R"("components":[{"type":"BoxCollider","fields":{"size":[1,1,1]}}]},)"
                    R"({"prefab":"prefabs/player.json","name":"Player","position":[0,0,0],)"
                    R"("overrides":{".:PlayerHealth":{"maxHealth":1e9}}},)"
                    R"({"prefab":"prefabs/hud.json","name":"HUD"})";
    // two rings facing the player, inside the view cones' reach and the attack band
    for (int i = 0; i < kEnemies; ++i) {
        const float r = i % 2 ? 14.0f : 10.0f;
        const float a = 6.2831853f * float(i / 2) / float(kEnemies / 2) + (i % 2 ? 0.06f : 0.0f);
        const float x = r * std::sin(a), z = r * std::cos(a);
        const float yaw = std::atan2(-x, -z) * 57.29578f;
        t += R"(,{"prefab":"prefabs/enemy.json","name":"Enemy)" + std::to_string(i) + R"(","position":[)" +
             std::to_string(x) + ",0," + std::to_string(z) + R"(],"rotation":[0,)" + std::to_string(yaw) + ",0]}";
    }
    return t + "]}";
}

struct Enemy {
    sl::Behaviour *sensor, *agent, *locomotion, *weapons, *reload, *ik;
    game::FieldOfView* view;
};

double gFrameUs = 0;

void BM_EnemiesInAttack(benchmark::State& state) {
    sl::Runtime runtime;
    sl::EngineServices::provide(runtime);
    sl::Scene scene{runtime};
    scene.system<sl::NavigationSystem>().setCacheDirectory("");
    sl::LevelLoader::Document doc;
    sl::LoadError err;
    if (!sl::LevelLoader::prepareText(arena(), "bench_ai", doc, err) || !sl::LevelLoader::build(scene, doc, err)) {
        state.SkipWithError(err.text().c_str());
        return;
    }
    // the enemies see the player, draw and start firing
    const auto f0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 90; ++i) scene.tick(kDt);
    gFrameUs = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - f0).count() / 90;
    std::vector<Enemy> enemies;
    int attacking = 0;
    for (int i = 0; i < kEnemies; ++i) {
        sl::SceneObject* o = scene.find("/Enemy" + std::to_string(i));
        if (!o) continue;
        auto* agent = o->getComponent<game::AiAgent>();
        attacking += agent && agent->currentState == game::AttackPlayer;
        enemies.push_back({o->getComponent<game::AiSensor>(), agent, o->getComponent<game::AiLocomotion>(),
                           o->getComponent<game::AiWeapons>(), o->getComponent<game::AiReload>(),
                           o->getComponent<game::WeaponIK>(), scene.find("/Enemy" + std::to_string(i) + "/Eyes")
                                                                  ->getComponent<game::FieldOfView>()});
    }
    if (attacking != kEnemies) {
        state.SkipWithError(("only " + std::to_string(attacking) + " enemies attack").c_str());
        return;
    }
    long frame = 0;
    for (auto _ : state) {
        scene.time().beginFrame(kDt);
        const bool look = ++frame % 12 == 0; // the view cone looks every 0.2 s
        for (Enemy& e : enemies) {
            e.sensor->update();
            e.agent->update();
            e.locomotion->update();
            e.weapons->update();
            e.reload->update();
            if (look) e.view->FindVisibleTargets();
            e.ik->lateUpdate();
        }
    }
}
BENCHMARK(BM_EnemiesInAttack)->Unit(benchmark::kMicrosecond);

// One sensor among 40 targets, half of them inside its wedge; a few walls.
struct ScanScene {
    sl::Runtime runtime;
    sl::Scene scene{runtime};
    game::AiSensor* sensor = nullptr;
    std::array<sl::Collider*, game::AiSensor::kMaxColliders> buffer{};
    ScanScene() {
        sl::EngineServices::provide(runtime);
        game::GameLayers::install();
        for (int i = 0; i < 40; ++i) {
            sl::SceneObject& o = scene.createObject("T" + std::to_string(i));
            o.setLayer(game::GameLayers::Player);
            const float a = 6.2831853f * float(i) / 40.0f;
            const float r = 3.0f + float(i % 5);
            // half in front (within +-30 degrees), half elsewhere
            const float ang = i % 2 ? (a * 0.16f - 0.5f) : a;
            o.transform().setPosition({r * std::sin(ang), 0.5f, r * std::cos(ang)});
            o.addComponent<sl::BoxCollider>().size = glm::vec3(0.4f);
        }
        for (int i = 0; i < 6; ++i) {
            sl::SceneObject& w = scene.createObject("W" + std::to_string(i));
            w.transform().setPosition({-6.0f + 2.5f * float(i), 1.0f, 9.5f});
            w.addComponent<sl::BoxCollider>().size = glm::vec3(1, 2, 0.3f);
        }
        sensor = &scene.createObject("Sensor").addComponent<game::AiSensor>();
        sensor->layers = sl::LayerMask::of(game::GameLayers::Player);
        sensor->occlussionLayers = sl::LayerMask::of(0);
        sensor->angle = 30;
        sensor->height = 2;
        scene.tick(kDt);
        sensor->Scan();
    }
};

void BM_SensorScan(benchmark::State& state) {
    ScanScene s;
    for (auto _ : state) {
        s.sensor->Scan();
        benchmark::DoNotOptimize(s.sensor->objects.data());
    }
    if (s.sensor->objects.empty()) state.SkipWithError("the sensor sees nothing");
}
BENCHMARK(BM_SensorScan)->Unit(benchmark::kNanosecond);

// Everything a scan does, written out over the same queries: the overlap, the height and wedge
// test of every candidate (position, forward and the cosine of the angle read each time, as the
// sensor reads them), a line cast for those inside, and the list of what is seen.
void BM_RawOverlapAndLineCasts(benchmark::State& state) {
    ScanScene s;
    std::vector<sl::SceneObject*> seen;
    seen.reserve(s.buffer.size());
    for (auto _ : state) {
        sl::Transform& t = s.sensor->transform();
        const glm::vec3 at = t.position();
        const glm::vec3 forward = glm::normalize(t.forward());
        const float cosLimit = std::cos(glm::radians(s.sensor->angle));
        const int n = sl::Physics::overlapSphere(s.scene, at, s.sensor->distance, std::span(s.buffer), s.sensor->layers,
                                                 sl::QueryTriggers::Collide);
        seen.clear();
        for (int i = 0; i < n; ++i) {
            sl::SceneObject& o = s.buffer[i]->object();
            glm::vec3 d = o.transform().position() - at;
            if (d.y < 0 || d.y > s.sensor->height) continue;
            d.y = 0;
            if (glm::dot(glm::normalize(d), forward) < cosLimit) continue;
            glm::vec3 from = at, dest = o.transform().position();
            from.y += s.sensor->height / 2;
            dest.y = from.y;
            if (!sl::Physics::linecast(s.scene, from, dest, s.sensor->occlussionLayers)) seen.push_back(&o);
        }
        benchmark::DoNotOptimize(seen.data());
    }
    if (seen.size() != s.sensor->objects.size()) state.SkipWithError("the written-out scan sees other objects than the sensor");
}
BENCHMARK(BM_RawOverlapAndLineCasts)->Unit(benchmark::kNanosecond);

} // namespace

int main(int argc, char** argv) {
    sl::EngineComponents::registerAll();
    game::GameComponents::registerAll();
    sl::Log::addSink([](const std::string&) {}); // the enemies' set-up lines are not benchmark output
    benchmark::Initialize(&argc, argv);
    BestTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto get = [&](const char* n) { return reporter.best.count(n) ? reporter.best[n] : 0.0; };
    const double frameUs = get("BM_EnemiesInAttack");
    const double scan = get("BM_SensorScan"), raw = get("BM_RawOverlapAndLineCasts");
    std::printf("ai_whole_frame_us: %.1f us for 100 enemies with physics, crowd and animation (reported, no target)\n", gFrameUs);
    std::printf("ai_enemy_update_us: %.3f us (target <= 10)\n", frameUs / kEnemies);
    if (raw > 0) std::printf("ai_sensor_scan_overhead: %.3f ratio (target <= 1.3)\n", scan / raw);
    return 0;
}
