#pragma once

#include "game/ai/AiAgentConfig.h"
#include "game/ai/AiStateMachine.h"
#include "game/player/RagdollCharacter.h"

#include "engine/scene/Behaviour.h"

#include <memory>
#include <string>

namespace sl {
class Animator;
class NavMeshAgent;
} // namespace sl

namespace game {

class AiRadgoll;
class AiSensor;
class AiWeapons;
class CheckWin;
class FieldOfView;
class MyButton;
class Myplayer;
class WeaponIK;

// An enemy soldier's root behaviour: builds and runs its state machine, passes the alarm on to
// a colleague, keeps the two patrol points, and makes the death drop.
class AiAgent : public RagdollCharacter {
    SL_COMPONENT(AiAgent)
public:
    std::unique_ptr<AiStateMachine> stateMachine; // made on the first frame
    int initialState = Idle;                       // AiStateId entered on the first frame
    sl::Handle<sl::NavMeshAgent> navMeshAgent;
    // The shared tuning asset, a data-relative file ("ai/soldier.json").
    std::string config;
    std::shared_ptr<const AiAgentConfig> configAsset;
    sl::Handle<CheckWin> deadcount;
    sl::Handle<sl::SceneObject> player;
    sl::Handle<game::Myplayer> Myplayer;
    bool already = false;
    sl::Handle<sl::SceneObject> MapGps;
    sl::Handle<sl::Animator> mainanim;
    sl::Handle<MyButton> fire_but;
    bool Attacked = false;
    sl::Handle<AiAgent> colleage;
    sl::Handle<sl::SceneObject> roamPosition;
    sl::Handle<sl::SceneObject> roam1, roam2;
    sl::Handle<AiWeapons> Weapons;
    sl::Handle<sl::SceneObject> itemsDrop;
    sl::Handle<AiSensor> sensor;
    sl::Handle<FieldOfView> sense;
    sl::Handle<WeaponIK> weaponIK;
    bool Died = false; // set at death, so that a car's knock-down does not stand the body up again
    bool stop = false;
    bool stealthattacked = false;
    sl::Handle<AiRadgoll> radgoll;
    // The current state as an integer, for the runner and the inspector (read-only).
    int currentState = chasePlayer;

    void describe(sl::Describer& d) override;

    void changeDestination();
    sl::Routine NextDestination();
    void DestroyObject();
    void DestroyEffects();
    void DeathBY();
    // The state machine's change, for callers outside the states (nothing before the first frame).
    void ChangeState(AiStateId id);

    // The tuning in force: the asset, or the defaults when it is missing.
    const AiAgentConfig& cfg() const;
    // Helpers the states share; each does nothing without a navigation agent.
    void setDestination(const glm::vec3& p);
    void setSpeed(float metresPerSecond);
    void setStoppingDistance(float metres);
    void setAim(float weight);   // WeaponIK.weight
    void setFiring(bool on);     // AiWeapons.SetFiring
    float distanceToPlayer() const;
    // The player's position, or this enemy's own when the level gives no player.
    glm::vec3 playerPosition() const;

    // Called by the state machine after each change.
    void stateChanged(AiStateId id) { currentState = id; }

    // A ragdolled enemy whose death has been counted never gets up; one that got up attacks.
    bool staysDown() const override { return stop; }
    void gotUp() override { ChangeState(AttackPlayer); }

protected:
    void start() override;
    void update() override;

private:
    std::string setupProblem();
};

} // namespace game
