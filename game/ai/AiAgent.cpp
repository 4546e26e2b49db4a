/*
 * Wires an enemy's parts together and drives its state machine. start() fills in references,
 * registers the states, checks the setup and enters the first state; from then on update() runs
 * the machine and ChangeState() switches it. Until start() has built the machine, both do nothing.
 * The small setters steer navigation, aim and fire, and quietly skip a component that is missing.
 */
#include "game/ai/AiAgent.h"

#include "game/ai/AiAlarmChain.h"

#include "game/ai/AiAttackPlayerState.h"
#include "game/ai/AiChasePlayer.h"
#include "game/ai/AiDeathState.h"
#include "game/ai/AiFindWeaponState.h"
#include "game/ai/AiHideState.h"
#include "game/ai/AiIdleState.h"
#include "game/ai/AiPetrolState.h"
#include "game/ai/AiRadgoll.h"
#include "game/ai/AiSensor.h"
#include "game/ai/AiWeapons.h"
#include "game/ai/FieldOfView.h"
#include "game/ai/WeaponIK.h"
#include "game/flow/CheckWin.h"
#include "game/player/Myplayer.h"
#include "game/weapons/MyButton.h"

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

namespace game {

void AiAgent::describe(sl::Describer& d) {
    d.field("initialState", initialState, {0, 6});
    d.field("navMeshAgent", navMeshAgent);
    d.field("config", config);
    d.field("deadcount", deadcount);
    d.field("player", player);
    d.field("Myplayer", Myplayer);
    d.field("already", already);
    d.field("MapGps", MapGps);
    d.field("mainanim", mainanim);
    d.field("fire_but", fire_but);
    d.field("Attacked", Attacked);
    d.field("colleage", colleage);
    d.field("roamPosition", roamPosition);
    d.field("roam1", roam1);
    d.field("roam2", roam2);
    d.field("Weapons", Weapons);
    d.field("itemsDrop", itemsDrop);
    d.field("sensor", sensor);
    d.field("sense", sense);
    d.field("weaponIK", weaponIK);
    d.field("Died", Died);
    d.field("stop", stop);
    d.field("stealthattacked", stealthattacked);
    d.field("radgoll", radgoll);
    d.field("currentState", currentState, {0, 6});
    d.op("changeDestination", [this] { changeDestination(); });
    d.op("DestroyObject", [this] { DestroyObject(); });
    d.op("DestroyEffects", [this] { DestroyEffects(); });
    d.op("DeathBY", [this] { DeathBY(); });
    d.op("ChangeState", [this](int id) {
        // The number comes from outside, so it is checked before the cast to a state.
        if (id >= 0 && id < kAiStateCount) ChangeState(AiStateId(id));
    });
}

// Gives a valid reference at all times: the built-in defaults serve until setupProblem() has
// loaded the asset, and stay in use if loading fails.
const AiAgentConfig& AiAgent::cfg() const {
    static const AiAgentConfig kDefaults;
    return configAsset ? *configAsset : kDefaults;
}

glm::vec3 AiAgent::playerPosition() const {
    if (sl::SceneObject* p = player.get()) return p->transform().position();
    // Without a player the enemy's own position is returned, so distanceToPlayer() gives 0, not a
    // failure. Code that reacts to closeness has to allow for that.
    return const_cast<AiAgent*>(this)->transform().position();
}

void AiAgent::setDestination(const glm::vec3& p) {
    if (sl::NavMeshAgent* n = navMeshAgent.get(); n && n->isActiveAndEnabled()) n->setDestination(p);
}

void AiAgent::setSpeed(float metresPerSecond) {
    if (sl::NavMeshAgent* n = navMeshAgent.get()) n->speed = metresPerSecond;
}

void AiAgent::setStoppingDistance(float metres) {
    if (sl::NavMeshAgent* n = navMeshAgent.get()) n->stoppingDistance = metres;
}

void AiAgent::setAim(float weight) {
    if (WeaponIK* ik = weaponIK.get()) ik->weight = weight;
}

void AiAgent::setFiring(bool on) {
    if (AiWeapons* w = Weapons.get()) w->SetFiring(on);
}

float AiAgent::distanceToPlayer() const {
    return glm::distance(playerPosition(), const_cast<AiAgent*>(this)->transform().position());
}

// What keeps this enemy from doing its job, or "" when it is fit.
std::string AiAgent::setupProblem() {
    if (config.empty()) return "no config asset";
    std::string error;
    // More than a check: this line fills configAsset, which cfg() reads from then on. The asset
    // stays loaded even if a later test finds a problem.
    configAsset = AiAgentConfig::load(config, error);
    if (!configAsset) return "config asset: " + error;
    sl::NavMeshAgent* nav = navMeshAgent.get();
    if (!nav) return "no navigation agent";
    if (!nav->isOnNavMesh()) return "no navigation mesh under it";
    // An enemy that starts in FindWeapon is the one case allowed to begin without a gun.
    if (initialState != FindWeapon) {
        AiWeapons* w = Weapons.get();
        if (!w || !w->HasWeapon()) return "no gun";
    }
    if (initialState == Petrol) {
        auto* nav2 = scene().findSystem<sl::NavigationSystem>();
        for (const auto* roam : {&roam1, &roam2}) {
            sl::SceneObject* r = roam->get();
            if (!r) return std::string(roam == &roam1 ? "roam1" : "roam2") + " is not set";
            const glm::vec3 p = r->transform().position();
            // A roam point passes if the mesh can be sampled within 1 metre of it. Without a
            // navigation system there is no result, and the point is reported as off the mesh.
            auto onMesh = nav2 ? nav2->samplePosition(p, 1.0f) : std::nullopt;
            if (!onMesh) return std::string(roam == &roam1 ? "roam1" : "roam2") + " is off the navigation mesh";
        }
    }
    return "";
}

void AiAgent::start() {
    // The level may leave the player's side out (a prefab dropped in as it is): the one player,
    // its fire button and the level's goal volume are then taken from the level.
    if (!Myplayer && game::Myplayer::Instance) Myplayer = game::Myplayer::Instance;
    if (!player)
        if (game::Myplayer* p = Myplayer.get()) player = &p->object();
    if (!fire_but && MyButton::Instance) fire_but = MyButton::Instance;
    // Takes the first CheckWin in the level that is not already destroyed.
    if (!deadcount)
        for (sl::Behaviour* b : scene().behaviours())
            if (auto* win = dynamic_cast<CheckWin*>(b); win && !win->destroyed()) {
                deadcount = win;
                break;
            }
    scene().system<AiAlarmChain>().add(*this);
    roamPosition = roam1;
    if (WeaponIK* ik = weaponIK.get()) ik->weight = 0;
    // These four are taken from the enemy's own object and replace whatever the level had set,
    // even with nothing. They must come before setupProblem(), which reads navMeshAgent and
    // Weapons.
    radgoll = object().getComponent<AiRadgoll>();
    navMeshAgent = object().getComponent<sl::NavMeshAgent>();
    Weapons = object().getComponent<AiWeapons>();
    sensor = object().getComponent<AiSensor>();
    // The states have to be registered before the ChangeState() at the end of this method, which
    // enters one of them.
    stateMachine = std::make_unique<AiStateMachine>(*this);
    stateMachine->RegisterState(std::make_unique<AiChasePlayer>());
    stateMachine->RegisterState(std::make_unique<AiDeathState>());
    stateMachine->RegisterState(std::make_unique<AiIdleState>());
    stateMachine->RegisterState(std::make_unique<AiFindWeaponState>());
    stateMachine->RegisterState(std::make_unique<AiAttackPlayerState>());
    stateMachine->RegisterState(std::make_unique<AiPetrolState>());
    stateMachine->RegisterState(std::make_unique<AiHideState>());
    // A number outside the range never reaches the cast: with kAiStateCount at 7, an initialState
    // of 9 gives Idle. It also skips setupProblem(), so the config asset is not loaded and cfg()
    // returns the defaults.
    AiStateId first = initialState >= 0 && initialState < kAiStateCount ? AiStateId(initialState) : Idle;
    std::string problem = initialState >= 0 && initialState < kAiStateCount
                              ? setupProblem()
                              : "initialState " + std::to_string(initialState) + " is not a state";
    if (!problem.empty()) {
        // One line, once: a broken enemy stands idle instead of failing every frame.
        sl::Log::write("AiAgent " + object().path() + ": " + problem + "; it stays idle");
        first = Idle;
    }
    stateMachine->ChangeState(first);
}

void AiAgent::update() {
    if (stateMachine) stateMachine->Update();
    // Passing the alarm on to the colleague happens in AiAlarmChain, between frames.
}

void AiAgent::ChangeState(AiStateId id) {
    if (stateMachine) stateMachine->ChangeState(id);
}

// Sets already at once, while roamPosition only changes when the routine's three seconds are over.
void AiAgent::changeDestination() {
    already = true;
    startRoutine(NextDestination());
}

sl::Routine AiAgent::NextDestination() {
    co_await sl::WaitForSeconds{3.0f};
    // Tested after the wait, so a takedown during those three seconds still stops the switch. From
    // roam1 the target becomes roam2; from anything else it becomes roam1.
    if (!stealthattacked) roamPosition = roamPosition == roam1 ? roam2 : roam1;
}

// Drops two copies of itemsDrop at the enemy's position and rotation, if one is set. The enemy
// itself stays for another five seconds before DestroyEffects() removes it.
void AiAgent::DestroyObject() {
    if (sl::SceneObject* t = itemsDrop.get()) {
        const glm::vec3 p = transform().position();
        const glm::quat q = transform().rotation();
        for (int i = 0; i < 2; ++i) {
            scene().instantiate(*t, p, q);
        }
    }
    invoke([this] { DestroyEffects(); }, 5.0f);
}

void AiAgent::DestroyEffects() { scene().destroy(object()); }

void AiAgent::DeathBY() { ChangeState(Death); }

} // namespace game
