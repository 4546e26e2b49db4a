// How hard each campaign level is for a cautious player: a bot that walks the level's route (the
// places its demo passed, one a second), stops to return fire at every soldier it can see,
// falls back along the route to where no soldier saw it when it is badly hurt, heals there, and
// walks into the goal once the soldiers are down. It plays through the game's own input: the
// on-screen stick's move axes, the first-person camera's pan and tilt, the fire button, and the
// jump, climb and pickup keys. Each level is played headless at 1/60 s per frame from a few seeds
// for each difficulty; the table says who won, in how long and with how much damage taken.
// Not a timing benchmark: the figures are game time, not the machine's speed.
//
//   bench_curve [--seeds N] [--level 1..4] [--difficulty easy|normal|hard|all] [--limit SECONDS]
//               [--reaction S] [--turn DEG_PER_S] [--sway DEG] [--trace]
//
// The country road (level 5) is a driving level and the bot does not drive; it is not played.
#include "game/GameComponents.h"
#include "game/ai/AiHealth.h"
#include "game/ai/Difficulty.h"
#include "game/flow/CheckWin.h"
#include "game/flow/TrainingStep.h"
#include "game/inventory/ShowItem.h"
#include "game/player/HealButton.h"
#include "game/player/Myplayer.h"
#include "game/player/PlayerHealth.h"
#include "game/weapons/ActiveWeapon.h"
#include "game/weapons/CrossHairTarget.h"
#include "game/weapons/MyButton.h"
#include "game/weapons/RangeTarget.h"
#include "game/weapons/RaycastWeapon.h"
#include "game/weapons/ReloadWeapon.h"

#include "engine/assets/DataPaths.h"
#include "engine/assets/EngineComponents.h"
#include "engine/assets/EngineServices.h"
#include "engine/assets/LevelLoader.h"
#include "engine/anim/Humanoid.h"
#include "engine/camera/OrbitCamera.h"
#include "engine/camera/PanTilt.h"
#include "engine/input/Input.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/Log.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

bool gTrace = false; // --trace: one line a second of what the bot does, on stderr

constexpr float kDt = 1.0f / 60.0f;
constexpr float kSight = 35.0f;       // metres: farther soldiers are walked towards, not fought
constexpr float kFallBack = 45.0f;    // health under which the bot falls back to cover
constexpr float kHealAt = 60.0f;      // health under which it heals when no soldier sees it
// The bot's hand, as a player's on a touch screen (--reaction, --turn, --sway change them).
struct Hand {
    float reaction = 0.5f;  // seconds from seeing a soldier to aiming at him
    float turnRate = 180.0f; // degrees per second the aim turns
    float sway = 1.0f;      // degrees (one deviation) the aim wanders round the chest
};
Hand gHand;
constexpr float kGiveUp = 8.0f;       // seconds fighting one soldier without hurting him
constexpr float kLeaveFor = 15.0f;    // seconds he is then left alone
constexpr float kTooClose = 4.0f;     // metres: nearer soldiers are backed away from
constexpr float kReached = 1.2f;      // metres (level ground) to count a route point as reached

std::vector<glm::vec3> routeOf(int level) {
    std::vector<glm::vec3> route;
    const std::string name = "demos/level" + std::to_string(level) + ".json";
    std::filesystem::path file;
    std::string text, error;
    if (!sl::DataPaths::resolve(name, file, error) || !sl::DataPaths::readFile(file, text, error)) {
        std::fprintf(stderr, "bench_curve: %s: %s\n", name.c_str(), error.c_str());
        std::exit(1);
    }
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.contains("track")) {
        std::fprintf(stderr, "bench_curve: %s has no track to walk\n", name.c_str());
        std::exit(1);
    }
    for (const auto& p : doc["track"]["positions"])
        route.emplace_back(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
    return route;
}

struct Outcome {
    bool won = false;
    bool died = false;
    float seconds = 0;
    float damage = 0;
    int left = 0; // soldiers still up at the end
};

template <class T>
T* findComponent(sl::Scene& scene) {
    for (sl::Behaviour* b : scene.behaviours())
        if (auto* t = dynamic_cast<T*>(b)) return t;
    return nullptr;
}

bool partOf(const sl::Transform* t, const sl::SceneObject& root) {
    for (; t; t = t->parent())
        if (&t->object() == &root) return true;
    return false;
}

// Yaw and pitch (degrees, the first-person camera's pan and tilt) from `from` towards `to`.
void lookAt(sl::PanTilt& pov, glm::vec3 from, glm::vec3 to) {
    const glm::vec3 d = to - from;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    if (flat < 1e-4f && std::abs(d.y) < 1e-4f) return;
    pov.panValue = glm::degrees(std::atan2(d.x, d.z));
    pov.tiltValue = std::clamp(-glm::degrees(std::atan2(d.y, flat)), pov.tiltMin, pov.tiltMax);
}

Outcome play(int level, int difficulty, std::uint64_t seed, float limit, const std::vector<glm::vec3>& route) {
    sl::Random::seed(seed);
    sl::Input::reset();
    Outcome out;
    sl::Runtime runtime;
    sl::EngineServices::provide(runtime);
    game::Difficulty::store(runtime.prefs(), difficulty);
    sl::Scene scene{runtime};
    scene.system<sl::NavigationSystem>().setCacheDirectory("");
    sl::LoadError err;
    if (!sl::LevelLoader::loadLevel(scene, "levels/level" + std::to_string(level) + ".json", err)) {
        std::fprintf(stderr, "bench_curve: %s\n", err.text().c_str());
        std::exit(1);
    }
    scene.tick(kDt);
    sl::SceneObject* player = scene.find("/Player");
    auto* me = player ? player->getComponent<game::Myplayer>() : nullptr;
    auto* health = player ? player->getComponent<game::PlayerHealth>() : nullptr;
    auto* win = findComponent<game::CheckWin>(scene);
    auto* healer = findComponent<game::HealButton>(scene);
    auto* cross = findComponent<game::CrossHairTarget>(scene);
    if (!me || !health || !win) {
        std::fprintf(stderr, "bench_curve: level %d has no player or goal\n", level);
        std::exit(1);
    }
    // Handles: a soldier's object may be destroyed during the play.
    std::vector<sl::Handle<game::AiHealth>> soldiers;
    for (sl::Behaviour* b : scene.behaviours())
        if (auto* h = dynamic_cast<game::AiHealth*>(b)) soldiers.emplace_back(h);
    // A soldier the bot cannot hurt (behind a cart its eye sees over but its gun does not) is
    // left for a while, as a person would move on and flank him.
    struct Engagement {
        float health = 0;   // his health when last hurt
        float without = 0;  // seconds fought without hurting him
        float leftUntil = -1;
    };
    std::vector<Engagement> engaged(soldiers.size());
    std::vector<sl::Handle<game::TrainingStep>> lessons;
    for (sl::Behaviour* b : scene.behaviours())
        if (auto* l = dynamic_cast<game::TrainingStep*>(b)) lessons.emplace_back(l);
    const sl::SceneObject* climbButton = scene.find("/HUD/PlayerUI/LandUI/ClimbButton");
    std::mt19937 hand{std::uint32_t(seed)}; // the bot's own unsteadiness, apart from the game's draws
    std::normal_distribution<float> wobble(0.0f, 1.0f);
    glm::vec2 sway{0.0f};
    float seen = 0; // seconds the current target has been in sight
    if (!me->Fps) me->ChangeTpsFps(); // first person: pan and tilt are the aim itself
    sl::PanTilt* pov = me->pov.get();
    sl::PhysicsWorld* world = scene.findSystem<sl::PhysicsWorld>();
    const sl::LayerMask mask = cross ? cross->layerMask : sl::PhysicsWorld::defaultRaycastLayers();

    std::size_t next = 0, cover = 0;
    bool fallingBack = false;
    float lastHealth = health->currentHealth;
    glm::vec3 lastPos = player->transform().position();
    float stuck = 0, healWait = 0;
    game::AiHealth* lastTarget = nullptr;
    int frame = 0;
    const int frames = int(limit / kDt);
    bool jumpKey = false, climbKey = false, pickKey = false;
    bool crouchKey = false, reloadKey = false, scopeKey = false, healKey = false, aimButton = false;
    for (; frame < frames && !me->dead; ++frame) {
        const glm::vec3 pos = player->transform().position();
        const sl::Camera* cam = sl::Camera::main(scene);
        const glm::vec3 eye = cam ? cam->transform().position() : pos + glm::vec3(0, 1.6f, 0);

        // The nearest standing soldier in plain sight.
        game::AiHealth* target = nullptr;
        glm::vec3 aim{0.0f};
        float best = kSight;
        int standing = 0;
        std::size_t targetIndex = 0;
        const float now = float(frame) * kDt;
        for (std::size_t i = 0; i < soldiers.size(); ++i) {
            game::AiHealth* s = soldiers[i].get();
            if (!s || s->currentHealth <= 0) continue;
            ++standing;
            if (engaged[i].leftUntil > now) continue;
            // His chest as his body holds it now (crouched behind a cart, it is lower).
            glm::vec3 chest = s->transform().position() + glm::vec3(0, 1.3f, 0);
            if (sl::Humanoid* body = s->object().getComponent<sl::Humanoid>())
                if (const sl::Transform* bone = body->bone(sl::HumanBone::Chest)) chest = bone->position();
            const float dist = glm::length(chest - eye);
            if (dist >= best || !world) continue;
            sl::RaycastHit hit;
            const glm::vec3 dir = (chest - eye) / std::max(dist, 1e-4f);
            const bool clear = !world->raycast(eye, dir, dist, hit, mask, sl::QueryTriggers::Ignore) ||
                               partOf(hit.transform, s->object()) || hit.distance > dist - 0.3f;
            if (clear) {
                best = dist;
                target = s;
                targetIndex = i;
                aim = chest;
            }
        }

        if (!target) seen = 0;
        const float hp = health->currentHealth;
        if (hp < lastHealth) out.damage += lastHealth - hp;
        lastHealth = hp;
        game::ActiveWeapon* weapons = game::ActiveWeapon::Instance;
        const game::RaycastWeapon* gun = weapons ? weapons->GetActiveweapon() : nullptr;
        const bool armed = gun && !weapons->melee;
        // The drawn gun empty with nothing left to load: draw the other one (below).
        const int* reserve = gun && weapons->Ammo ? weapons->Ammo->reserveFor(gun->Ammotype) : nullptr;
        const bool dry = gun && gun->ammoCount <= 0 && (!reserve || *reserve <= 0);
        const game::RaycastWeapon* spare = weapons ? weapons->GetWeapon(weapons->activeWeaponIndex == 0 ? 2 : 0) : nullptr;
        const bool empty = dry && !(spare && spare->ammoCount > 0);
        // Nothing left to shoot with: the nearest thing lying on the ground (a dropped gun, a
        // box of rounds) is where to go, pressing pickup there.
        const sl::SceneObject* lying = nullptr;
        if (empty) {
            float nearest = 80.0f;
            for (sl::Behaviour* b : scene.behaviours())
                if (auto* item = dynamic_cast<game::ShowItem*>(b);
                    item && item->object().activeInHierarchy() && !item->object().transform().parent())
                    if (const float d = glm::length(item->transform().position() - pos); d < nearest) {
                        nearest = d;
                        lying = &item->object();
                    }
        }

        sl::Input::beginFrame(kDt);
        glm::vec2 move{0.0f};
        bool fire = false;
        if (!target) {
            cover = next;
            if (fallingBack && hp >= kHealAt) fallingBack = false;
        }
        if (hp < kFallBack && target && cover < next) fallingBack = true;
        healWait -= kDt;
        if (healer && hp < kHealAt && !target && healer->numberofkit > 0 && healWait <= 0) {
            healer->Heal();
            healWait = 4.0f; // the kit takes 2.5 s; pressing again meanwhile would start it over
        }

        if (target) {
            Engagement& e = engaged[targetIndex];
            if (target != lastTarget || target->currentHealth < e.health) e.without = 0;
            e.health = target->currentHealth;
            e.without += kDt;
            if (e.without > kGiveUp) {
                e.leftUntil = now + kLeaveFor;
                e.without = 0;
            }
        }
        if (target && !fallingBack && ((armed && !empty) || best < 1.8f)) {
            // Stand and fight (bare hands only at arm's length: a punch or a takedown).
            // As a person aims: a reaction first, a turn of limited speed, a hand that sways
            // by about a third of a metre at 10 m, and short bursts once the crosshair is on.
            if (target != lastTarget) seen = 0;
            seen += kDt;
            if (frame % 15 == 0) sway = {wobble(hand) * gHand.sway, wobble(hand) * gHand.sway};
            if (pov && seen > gHand.reaction) {
                const float pan = pov->panValue, tilt = pov->tiltValue;
                lookAt(*pov, eye, aim);
                const float dp = std::remainder(pov->panValue + sway.x - pan, 360.0f);
                const float dt = pov->tiltValue + sway.y - tilt;
                const float step = gHand.turnRate * kDt;
                pov->panValue = pan + std::clamp(dp, -step, step);
                pov->tiltValue = tilt + std::clamp(dt, -step, step);
                fire = std::abs(dp) < 3.0f && std::abs(dt) < 3.0f && (frame / 20) % 4 != 3;
            }
            // Too close to shoot past his arm: step back while firing (not with bare hands).
            if (armed && best < kTooClose) move = {0.0f, -1.0f};
        } else {
            // Walk the route: forwards, or back to the last point no soldier saw when hurt.
            std::size_t goal = next;
            if (fallingBack) goal = cover;
            else if (standing == 0 || next < route.size())
                goal = std::min(next, route.size() - 1);
            glm::vec3 to = route[goal];
            if (lying) to = lying->transform().position();
            // The soldiers down and the route walked: straight for the goal.
            // Soldiers still up at the route's end: go and find the nearest.
            if (standing == 0 && next + 1 >= route.size()) to = win->transform().position();
            else if (next + 1 >= route.size() && !fallingBack) {
                float nearest = 1e9f;
                for (const auto& handle : soldiers)
                    if (const game::AiHealth* s = handle.get(); s && s->currentHealth > 0) {
                        const glm::vec3 at = s->transform().position();
                        if (const float d = glm::length(at - pos); d < nearest) {
                            nearest = d;
                            to = at;
                        }
                    }
            }
            const glm::vec2 flat(to.x - pos.x, to.z - pos.z);
            if (lying && glm::length(flat) < kReached) {
                // on the item: the pickup key below takes it
            } else if (glm::length(flat) < kReached) {
                if (!fallingBack && next + 1 < route.size()) ++next;
                if (fallingBack && cover > 0 && target) cover = --next;
            } else {
                if (pov) lookAt(*pov, eye, glm::vec3(to.x, eye.y, to.z));
                move = {0.0f, 1.0f};
            }
        }
        // A lesson of a training course waiting: do what its prompt asks.
        game::TrainingStep* lesson = nullptr;
        for (const auto& l : lessons)
            if (l && l->active && !l->done) {
                lesson = l.get();
                break;
            }
        bool lessonKey[4] = {}; // Space, LeftControl, R, Z
        bool wantHeal = false, wantAimLock = false;
        if (lesson) {
            const std::string& a = lesson->action;
            const bool beat = frame % 60 == 0; // a press a second, so a toggle is seen between
            if (a == "Jump") lessonKey[0] = beat;
            else if (a == "Crouch") lessonKey[1] = beat;
            else if (a == "Reload") lessonKey[2] = beat;
            else if (a == "Scope") lessonKey[3] = beat;
            else if (a == "Heal") wantHeal = beat;
            else if (a == "Aim") wantAimLock = beat;
            if (lesson->field == "xAxisValue")
                if (sl::SceneObject* cam = scene.find(lesson->watch.substr(0, lesson->watch.find(':'))))
                    if (auto* orbit = cam->getComponent<sl::OrbitCamera>()) orbit->xAxisValue += 90.0f * kDt;
            // A target to shoot down: stop and shoot at its plate.
            if (a == "Fire")
                if (sl::SceneObject* o = scene.find(lesson->watch.substr(0, lesson->watch.find(':'))))
                    if (auto* range = o->getComponent<game::RangeTarget>(); range && !range->down && pov) {
                        const sl::SceneObject* plate = range->plate.get();
                        lookAt(*pov, eye, plate ? plate->transform().position() : o->transform().position());
                        move = {0.0f, 0.0f};
                        fire = armed;
                    }
        }

        // Stuck against something while walking: jump, climb.
        if (glm::length(move) > 0 && glm::length(glm::vec2(pos.x - lastPos.x, pos.z - lastPos.z)) < 0.5f * kDt)
            stuck += kDt;
        else
            stuck = 0;
        lastPos = pos;
        const bool wantJump = (stuck > 0.6f && std::fmod(stuck, 1.2f) < kDt) || lessonKey[0];
        // CLIMB shows where an obstacle ahead can be climbed: press it, as a player would.
        const bool wantClimb = (stuck > 0.3f && std::fmod(stuck, 1.0f) < kDt) ||
                               (climbButton && climbButton->activeSelf() && frame % 30 == 0);
        const bool wantPick = frame % 30 == 0;
        if (wantJump != jumpKey) sl::Input::setKey(sl::Key::Space, jumpKey = wantJump);
        if (wantClimb != climbKey) sl::Input::setKey(sl::Key::C, climbKey = wantClimb);
        if (wantPick != pickKey) sl::Input::setKey(sl::Key::G, pickKey = wantPick);
        if (lessonKey[1] != crouchKey) sl::Input::setKey(sl::Key::LeftControl, crouchKey = lessonKey[1]);
        if (lessonKey[2] != reloadKey) sl::Input::setKey(sl::Key::R, reloadKey = lessonKey[2]);
        if (lessonKey[3] != scopeKey) sl::Input::setKey(sl::Key::Z, scopeKey = lessonKey[3]);
        if (wantHeal != healKey) sl::Input::setKey(sl::Key::H, healKey = wantHeal);
        if (wantAimLock != aimButton) sl::Input::setMouseButton(1, aimButton = wantAimLock);
        // As tapping the other slot's picture does.
        if (dry && frame % 120 == 0) {
            const int other = weapons->activeWeaponIndex == 0 ? 2 : 0;
            if (const game::RaycastWeapon* spare = weapons->GetWeapon(other); spare && spare->ammoCount > 0)
                weapons->SetActivateWeapon(other);
        }
        sl::Input::setAxisOverride("Move X", move.x);
        sl::Input::setAxisOverride("Move Y", move.y);
        if (game::MyButton::Instance) game::MyButton::Instance->buttonPressed = fire;

        if (gTrace && frame % 60 == 0)
            std::fprintf(stderr, "t=%.0f pos=%.1f,%.1f,%.1f hp=%.0f next=%zu/%zu cover=%zu back=%d target=%s standing=%d armed=%d ammo=%d+%d slot=%d at %.1f m\n",
                         double(frame) * kDt, double(pos.x), double(pos.y), double(pos.z), double(hp), next,
                         route.size(), cover, int(fallingBack), target ? target->object().name.c_str() : "-",
                         standing, int(armed),
                         gun ? gun->ammoCount : -1, reserve ? *reserve : -1, weapons ? weapons->activeWeaponIndex : -1,
                         target ? double(best) : 0.0);
        lastTarget = target;
        scene.tick(kDt);
        if (const sl::SceneObject* panel = win->WinPanel.get(); panel && panel->activeSelf()) {
            out.won = true;
            ++frame;
            break;
        }
    }
    sl::Input::setAxisOverride("Move X", std::nullopt);
    sl::Input::setAxisOverride("Move Y", std::nullopt);
    out.seconds = float(frame) * kDt;
    out.died = me->dead;
    for (const auto& handle : soldiers)
        out.left += handle.get() && handle->currentHealth > 0;
    return out;
}

} // namespace

int main(int argc, char** argv) {
    int seeds = 3;
    float limit = 300;
    std::vector<int> levels = {1, 2, 3, 4};
    std::vector<int> difficulties = {game::Difficulty::Easy, game::Difficulty::Normal, game::Difficulty::Hard};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // scripts/bench hands every program the timing flags of the others; these plays
        // run whole levels for a set number of seeds, so the flags mean nothing here.
        if (a.rfind("--benchmark_", 0) == 0) continue;
        if (a == "--seeds" && i + 1 < argc)
            seeds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--reaction" && i + 1 < argc)
            gHand.reaction = std::clamp(float(std::atof(argv[++i])), 0.0f, 10.0f);
        else if (a == "--turn" && i + 1 < argc)
            gHand.turnRate = std::clamp(float(std::atof(argv[++i])), 1.0f, 10000.0f);
        else if (a == "--sway" && i + 1 < argc)
            gHand.sway = std::clamp(float(std::atof(argv[++i])), 0.0f, 30.0f);
        else if (a == "--trace")
            gTrace = true;
        else if (a == "--limit" && i + 1 < argc)
            limit = std::max(1.0f, float(std::atof(argv[++i])));
        else if (a == "--level" && i + 1 < argc) {
            const int n = std::atoi(argv[++i]);
            if (n < 1 || n > 4) {
                std::fprintf(stderr, "bench_curve: --level takes 1 to 4 (5 is a driving level)\n");
                return 2;
            }
            levels = {n};
        } else if (a == "--difficulty" && i + 1 < argc) {
            const std::string v = argv[++i];
            if (v == "easy") difficulties = {game::Difficulty::Easy};
            else if (v == "normal") difficulties = {game::Difficulty::Normal};
            else if (v == "hard") difficulties = {game::Difficulty::Hard};
            else if (v != "all") {
                std::fprintf(stderr, "bench_curve: --difficulty takes easy, normal, hard or all\n");
                return 2;
            }
        } else {
            std::fprintf(stderr, "usage: bench_curve [--seeds N] [--level 1..4] "
                                 "[--difficulty easy|normal|hard|all] [--limit SECONDS]\n"
                                 "                   [--reaction S] [--turn DEG_PER_S] [--sway DEG] [--trace]\n");
            return 2;
        }
    }
    sl::EngineComponents::registerAll();
    game::GameComponents::registerAll();
    sl::Log::addSink([](const std::string&) {}); // the levels' own log lines are not the table

    std::printf("A cautious player on each combat level, %d seeds each, 1/60 s frames, %.0f s at most;\n"
                "reacting in %.2f s, turning %.0f deg/s, aim swaying %.1f deg.\n",
                seeds, double(limit), double(gHand.reaction), double(gHand.turnRate), double(gHand.sway));
    std::printf("| Level | Difficulty | Won | Mean time (won) | Mean damage taken | Soldiers left (lost) |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (int level : levels) {
        const std::vector<glm::vec3> route = routeOf(level);
        for (int d : difficulties) {
            int won = 0, left = 0;
            double time = 0, damage = 0;
            for (int s = 0; s < seeds; ++s) {
                const Outcome o = play(level, d, std::uint64_t(s + 1), limit, route);
                won += o.won;
                if (o.won) time += o.seconds;
                else left += o.left;
                damage += o.damage;
            }
            char t[32] = "-";
            if (won) std::snprintf(t, sizeof t, "%.1f s", time / won);
            char l[32] = "-";
            if (won < seeds) std::snprintf(l, sizeof l, "%.1f", double(left) / (seeds - won));
            std::printf("| level%d | %s | %d of %d | %s | %.0f | %s |\n", level, game::Difficulty::nameOf(d), won,
                        seeds, t, damage / seeds, l);
            std::fflush(stdout);
        }
    }
    return 0;
}
