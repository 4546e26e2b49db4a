/*
 * Picks a pickup once, on entry, sends the agent there, and then polls until its weapons report a
 * gun.
 */
#include "game/ai/AiFindWeaponState.h"

#include "game/ai/AiAgent.h"
#include "game/ai/AiWeapons.h"
#include "game/weapons/WeaponPickup.h"

#include "engine/scene/Scene.h"

namespace game {

void AiFindWeaponState::Enter(AiAgent& agent) {
    // With no pickup in the level, the destination and speed stay as the previous state left them.
    if (sl::Behaviour* w = FindClosestWeapon(agent)) {
        agent.setDestination(w->transform().position());
        agent.setSpeed(5);
    }
}

void AiFindWeaponState::Update(AiAgent& agent) {
    if (AiWeapons* w = agent.Weapons.get(); w && w->HasWeapon()) agent.ChangeState(AttackPlayer);
}

void AiFindWeaponState::Exit(AiAgent&) {}

// Walks through all the scene's behaviours, so its cost grows with the level.
sl::Behaviour* AiFindWeaponState::FindClosestWeapon(AiAgent& agent) {
    const glm::vec3 here = agent.transform().position();
    WeaponPickup* best = nullptr;
    float bestDistance = 0;
    for (sl::Behaviour* b : agent.scene().behaviours()) {
        auto* p = dynamic_cast<WeaponPickup*>(b);
        if (!p || p->destroyed() || !p->object().activeInHierarchy()) continue;
        // This is the straight-line distance, not the length of the walk, so a pickup behind a
        // wall can win.
        const float d = glm::distance(here, p->transform().position());
        if (!best || d < bestDistance) { // on a tie the first found stays
            best = p;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace game
