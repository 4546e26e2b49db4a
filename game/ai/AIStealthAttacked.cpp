/*
 * Counts a landed takedown and passes it on to the enemy's agent, which goes idle, is marked as
 * stealthattacked and has its "Attacked" animation triggered.
 */
#include "game/ai/AIStealthAttacked.h"

#include "game/ai/AiAgent.h"

#include "engine/anim/Animator.h"

namespace game {

void AIStealthAttacked::describe(sl::Describer& d) {
    d.field("Agent", Agent);
    d.field("attackPoint", attackPoint);
    d.field("attackedCount", attackedCount, {0, 1000000});
    d.op("Attacked", [this] { Attacked(); });
}

void AIStealthAttacked::Attacked() {
    // Counted even when no agent is set.
    ++attackedCount;
    AiAgent* a = Agent.get();
    if (!a) return;
    a->ChangeState(Idle);
    a->stealthattacked = true;
    if (sl::Animator* anim = a->mainanim.get()) anim->setTrigger("Attacked");
}

} // namespace game
