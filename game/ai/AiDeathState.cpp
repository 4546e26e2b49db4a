/*
 * Carries out the whole death on entry, leaving nothing for later updates: the body goes limp and
 * is pushed, the gun drops, the kill is counted and navigation ends.
 */
#include "game/ai/AiDeathState.h"

#include "game/ai/AiAgent.h"
#include "game/ai/AiRadgoll.h"
#include "game/ai/AiWeapons.h"
#include "game/flow/CheckWin.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Scene.h"

namespace game {

void AiDeathState::Enter(AiAgent& agent) {
    sl::NavMeshAgent* nav = agent.navMeshAgent.get();
    if (nav) nav->acceleration = 0;
    agent.setAim(0);
    if (AiRadgoll* r = agent.radgoll.get()) {
        r->ActivateRadgoll();
        // Replaces the hit's vertical part, so the push always lifts: (0.6, 0, 0) with dieforce 3
        // becomes (1.8, 3, 0).
        direction.y = 1;
        r->ApplyForce(direction * agent.cfg().dieforce);
    } else {
        direction.y = 1;
    }
    if (AiWeapons* w = agent.Weapons.get()) w->DropWeapon();
    // Entering again repeats the steps above but skips this block, since `stop` is then set.
    if (!agent.stop) {
        if (CheckWin* win = agent.deadcount.get()) ++win->Deadenemy;
        agent.DestroyObject();
        agent.stop = true;
        // A car's knock-down would stand the body up again 5 s after the hit; a dead enemy stays down.
        agent.Died = true;
    }
    if (sl::SceneObject* gps = agent.MapGps.get()) agent.scene().destroy(*gps);
    if (nav) nav->setEnabled(false);
}

void AiDeathState::Update(AiAgent&) {}
void AiDeathState::Exit(AiAgent&) {}

} // namespace game
