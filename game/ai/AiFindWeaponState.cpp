#include "game/ai/AiFindWeaponState.h"

#include "game/ai/AiAgent.h"
#include "game/ai/AiWeapons.h"

namespace game {

void AiFindWeaponState::Enter(AiAgent& agent) {
    if (sl::Behaviour* w = FindClosestWeapon(agent)) {
        agent.setDestination(w->transform().position());
        agent.setSpeed(5);
    }
}

void AiFindWeaponState::Update(AiAgent& agent) {
    if (AiWeapons* w = agent.Weapons.get(); w && w->HasWeapon()) agent.ChangeState(AttackPlayer);
}

void AiFindWeaponState::Exit(AiAgent&) {}

sl::Behaviour* AiFindWeaponState::FindClosestWeapon(AiAgent&) {
    return nullptr; // weapon pickups come with the pickups
}

} // namespace game
