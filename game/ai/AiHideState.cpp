/*
 * Runs an enemy that fights from cover. Each Update first tests the player's distance and the
 * lost-sight countdown, then looks for a cover point if none is held, and takes up the crouch and
 * fire cycle only once the walk there has ended. Both phases of that cycle share one timer, which
 * the ending phase loads with the length of the next. Player and cover point both come from the
 * agent's sensor, filtered by layer.
 */
#include "game/ai/AiHideState.h"

#include "game/ai/AiAgent.h"
#include "game/ai/AiSensor.h"
#include "game/ai/AiWeapons.h"

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

#include <set>
#include <vector>

namespace game {

namespace {
// Cover points are found by the sensor, which sees only colliders: one without any can never be
// chosen. Said once per cover point.
void reportBlindCover(sl::Scene& scene) {
    // Static, so the record is shared by all enemies and lasts as long as the program. The
    // generation is part of the key, so a new object that reuses an old index is still reported.
    static std::set<std::pair<std::uint32_t, std::uint32_t>> told;
    const int layer = sl::Layers::nameToLayer("Hide");
    if (layer < 0) return;
    std::vector<sl::SceneObject*> stack(scene.roots().begin(), scene.roots().end());
    while (!stack.empty()) {
        sl::SceneObject* o = stack.back();
        stack.pop_back();
        for (sl::Transform* c : o->transform().children()) stack.push_back(&c->object());
        if (o->layer() != layer || o->getComponentInChildren<sl::Collider>(true)) continue;
        const auto id = o->handleId();
        if (told.insert({id.index, id.generation}).second)
            sl::Log::write("cover point " + o->path() + " has no collider; enemies cannot see it and skip it");
    }
}
} // namespace

void AiHideState::Enter(AiAgent& agent) {
    sl::Log::write("enteredhide");
    reportBlindCover(agent.scene());
    player = nullptr;
    reload = false;
    reached = false;
    if (AiWeapons* w = agent.Weapons.get()) {
        w->ActivateWeapon();
        w->SetTarget(agent.player.get());
    }
    agent.setStoppingDistance(0);
    if (sl::Animator* a = agent.mainanim.get()) a->setBool("Aim", true);
    agent.setAim(1);
    // Making its own position the destination ends the walk the previous state had ordered.
    agent.setDestination(agent.transform().position());
    distance = agent.distanceToPlayer();
}

void AiHideState::Update(AiAgent& agent) {
    const float dt = agent.scene().time().deltaTime();
    curentdistance = agent.distanceToPlayer();
    if (curentdistance < 5 || timeplayer <= 0) {
        agent.setFiring(false);
        sl::Log::write("change to attack");
        agent.ChangeState(AttackPlayer);
    }
    player = FindPlayer(agent);
    // Any frame with the player in sight refills the full 5 s. At 0.02 s a frame it takes about
    // 250 frames in a row without sight to run out.
    if (player) timeplayer = 5;
    else {
        agent.setFiring(false);
        timeplayer -= dt;
    }
    // The search repeats every frame until a cover point turns up; the walk is ordered once, when
    // it does.
    if (!hideplace) {
        hideplace = FindHidePlace(agent);
        if (sl::SceneObject* h = hideplace.get()) MoveToHidePlace(agent, *h);
    }
    sl::NavMeshAgent* nav = agent.navMeshAgent.get();
    if (hideplace && nav && nav->remainingDistance() == 0.0f) reached = true;
    if (!hideplace || !reached) return;
    agent.setDestination(agent.playerPosition());
    // The destination is now the player, and speed 0 keeps the agent from leaving its cover to go
    // there.
    agent.setSpeed(0);
    sl::Animator* anim = agent.mainanim.get();
    if (sit) {
        agent.setFiring(false);
        // The reload flag lets the trigger fire once per crouch; standing up clears it for the
        // next one.
        if (!reload) {
            agent.setAim(0);
            if (anim) anim->setTrigger("Reload");
        }
        reload = true;
        if (anim) anim->setBool(mCrouch, true);
        timer -= dt;
        if (timer <= 0) {
            sit = false;
            // Length of the standing phase that follows; the one below gives the next crouch 2 s.
            timer = 3;
        }
    } else {
        reload = false;
        if (anim) anim->setBool(mCrouch, false);
        agent.setFiring(true);
        timer -= dt;
        if (timer <= 0) {
            sit = true;
            timer = 2;
        }
    }
}

void AiHideState::Exit(AiAgent& agent) {
    sit = false;
    if (sl::Animator* a = agent.mainanim.get()) a->setBool("crouch", false);
    agent.setDestination(agent.transform().position());
    agent.setFiring(false);
}

sl::SceneObject* AiHideState::FindPlayer(AiAgent& agent) {
    AiSensor* s = agent.sensor.get();
    // An unknown layer's -1 differs from kUnresolved (-2), so a failed lookup is remembered too
    // and not repeated each frame.
    if (mPlayerLayer == kUnresolved) mPlayerLayer = sl::Layers::nameToLayer("Player");
    if (s && s->Filter(players, mPlayerLayer) > 0) return players[0].get();
    return nullptr;
}

sl::SceneObject* AiHideState::FindHidePlace(AiAgent& agent) {
    AiSensor* s = agent.sensor.get();
    if (mHideLayer == kUnresolved) mHideLayer = sl::Layers::nameToLayer("Hide");
    if (s && s->Filter(HidePlaces, mHideLayer) > 0) return HidePlaces[0].get();
    return nullptr;
}

void AiHideState::MoveToHidePlace(AiAgent& agent, sl::SceneObject& hideArea) {
    agent.setDestination(hideArea.transform().position());
    agent.setStoppingDistance(0);
}

} // namespace game
