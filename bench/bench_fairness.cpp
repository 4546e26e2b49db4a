// How fair one soldier's fire is: a player standing in the open against one soldier of the
// shipped prefab at 10, 25 and 50 m, played headless at 1/60 s per frame from many seeds, for
// each difficulty. Prints, per distance, the mean time until the player dies and the share of the
// soldier's shots that hit. Not a timing benchmark: the figures are game time and counts, not
// the machine's speed.
//
//   bench_fairness [--seeds N] [--difficulty easy|normal|hard|all] [--limit SECONDS]
//
// Targets for Normal: the player lives at least 6 s at 10 m, 15 s at 25 m and 45 s at 50 m.
#include "game/GameComponents.h"
#include "game/ai/AiAgent.h"
#include "game/ai/AiWeapons.h"
#include "game/ai/Difficulty.h"
#include "game/player/Myplayer.h"
#include "game/player/PlayerHealth.h"
#include "game/weapons/RaycastWeapon.h"

#include "engine/assets/EngineComponents.h"
#include "engine/assets/EngineServices.h"
#include "engine/assets/LevelLoader.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/scene/Log.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kDistances[] = {10.0f, 25.0f, 50.0f};
constexpr float kTargets[] = {6.0f, 15.0f, 45.0f}; // Normal, seconds

// Flat open ground, the player at the origin facing +z, the soldier straight ahead facing back.
// Its view cone reaches a little past the player, so that it sees him from the start.
std::string arena(float distance) {
    const std::string d = std::to_string(distance);
    return R"({"format":1,"name":"fairness","objects":[)"
           R"({"name":"Ground","tag":"Ground","layer":"Ground","position":[0,-0.5,0],"scale":[200,1,200],)"
           R"("components":[{"type":"BoxCollider","fields":{"size":[1,1,1]}}]},)"
           R"({"prefab":"prefabs/player.json","name":"Player","position":[0,0,0]},)"
           R"({"prefab":"prefabs/hud.json","name":"HUD"},)"
           R"({"prefab":"prefabs/enemy.json","name":"Enemy","position":[0,0,)" +
           d + R"(],"rotation":[0,180,0],"overrides":{"./Eyes:FieldOfView":{"viewRadius":)" +
           std::to_string(distance + 10) + R"(}}}]})";
}

struct Outcome {
    float seconds = 0; // until the player died, or the limit
    bool died = false;
    int shots = 0;
    int hits = 0;
};

Outcome play(float distance, int difficulty, std::uint64_t seed, float limit) {
    sl::Random::seed(seed);
    Outcome out;
    sl::Runtime runtime;
    sl::EngineServices::provide(runtime);
    game::Difficulty::store(runtime.prefs(), difficulty);
    sl::Scene scene{runtime};
    scene.system<sl::NavigationSystem>().setCacheDirectory("");
    sl::LevelLoader::Document doc;
    sl::LoadError err;
    if (!sl::LevelLoader::prepareText(arena(distance), "fairness", doc, err) ||
        !sl::LevelLoader::build(scene, doc, err)) {
        std::fprintf(stderr, "bench_fairness: %s\n", err.text().c_str());
        std::exit(1);
    }
    sl::SceneObject* player = scene.find("/Player");
    sl::SceneObject* enemy = scene.find("/Enemy");
    auto* health = player ? player->getComponent<game::PlayerHealth>() : nullptr;
    auto* me = player ? player->getComponent<game::Myplayer>() : nullptr;
    auto* weapons = enemy ? enemy->getComponent<game::AiWeapons>() : nullptr;
    if (!health || !me || !weapons) {
        std::fprintf(stderr, "bench_fairness: the arena has no player or soldier\n");
        std::exit(1);
    }
    const int frames = int(limit / kDt);
    int f = 0;
    for (; f < frames && !me->dead; ++f)
        scene.tick(kDt);
    out.seconds = float(f) * kDt;
    out.died = me->dead;
    out.shots = weapons->shotsFired;
    const game::RaycastWeapon* gun = weapons->currentWeapon.get();
    const float perHit = gun && gun->damage > 0 ? gun->damage : 1.0f;
    out.hits = int(std::lround((health->maxHealth - health->currentHealth) / perHit));
    return out;
}

} // namespace

int main(int argc, char** argv) {
    int seeds = 20;
    float limit = 300;
    std::vector<int> levels = {game::Difficulty::Easy, game::Difficulty::Normal, game::Difficulty::Hard};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // scripts/bench hands every program the timing flags of the others; these plays
        // run whole levels for a set number of seeds, so the flags mean nothing here.
        if (a.rfind("--benchmark_", 0) == 0) continue;
        if (a == "--seeds" && i + 1 < argc)
            seeds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--limit" && i + 1 < argc)
            limit = std::max(1.0f, float(std::atof(argv[++i])));
        else if (a == "--difficulty" && i + 1 < argc) {
            const std::string v = argv[++i];
            if (v == "easy")
                levels = {game::Difficulty::Easy};
            else if (v == "normal")
                levels = {game::Difficulty::Normal};
            else if (v == "hard")
                levels = {game::Difficulty::Hard};
            else if (v != "all") {
                std::fprintf(stderr, "bench_fairness: --difficulty takes easy, normal, hard or all\n");
                return 2;
            }
        } else {
            std::fprintf(
                stderr,
                "usage: bench_fairness [--seeds N] [--difficulty easy|normal|hard|all] [--limit SECONDS]\n");
            return 2;
        }
    }
    sl::EngineComponents::registerAll();
    game::GameComponents::registerAll();
    sl::Log::addSink([](const std::string&) {}); // the level's own log lines are not the table

    std::printf("One soldier against a player standing in the open, %d seeds each, 1/60 s frames.\n", seeds);
    std::printf("| Difficulty | Distance | Mean time to die | Shortest | Shots that hit | Deaths |\n");
    std::printf("|---|---|---|---|---|---|\n");
    bool met = true;
    for (int level : levels) {
        for (std::size_t k = 0; k < std::size(kDistances); ++k) {
            double sum = 0;
            float shortest = limit;
            long shots = 0, hits = 0;
            int deaths = 0;
            for (int s = 0; s < seeds; ++s) {
                const Outcome o = play(kDistances[k], level, std::uint64_t(s + 1), limit);
                sum += o.seconds;
                shortest = std::min(shortest, o.seconds);
                shots += o.shots;
                hits += o.hits;
                deaths += o.died;
            }
            const double mean = sum / seeds;
            const bool ok = level != game::Difficulty::Normal || mean >= kTargets[k];
            met = met && ok;
            std::string note;
            if (deaths < seeds) note += " (some lived to the limit)";
            if (level == game::Difficulty::Normal)
                note +=
                    " (target >= " + std::to_string(int(kTargets[k])) + " s" + (ok ? " met)" : " MISSED)");
            std::printf("| %s | %.0f m | %.1f s%s | %.1f s | %.0f %% (%ld of %ld) | %d of %d |\n",
                        game::Difficulty::nameOf(level), kDistances[k], mean, note.c_str(), shortest,
                        shots ? 100.0 * double(hits) / double(shots) : 0.0, hits, shots, deaths, seeds);
            std::fflush(stdout);
        }
    }
    return met ? 0 : 1;
}
