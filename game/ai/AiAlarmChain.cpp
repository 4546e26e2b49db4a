/*
 * Splits the spreading into a snapshot and a later write, so a colleague alarmed here passes it on
 * a frame later at the earliest.
 */
#include "game/ai/AiAlarmChain.h"

#include "game/ai/AiAgent.h"

namespace game {

void AiAlarmChain::add(AiAgent& agent) { mAgents.emplace_back(&agent); }

void AiAlarmChain::beginFrame() {
    for (const auto& h : mAlarmed)
        if (AiAgent* a = h.get(); a && a->isActiveAndEnabled())
            if (AiAgent* c = a->colleage.get()) c->Attacked = true;
    mAlarmed.clear();
}

void AiAlarmChain::afterLateUpdate() {
    mAlarmed.clear();
    // Must come before the loop, which dereferences the handles unchecked.
    std::erase_if(mAgents, [](const sl::Handle<AiAgent>& h) { return !h.alive(); });
    for (const auto& h : mAgents)
        if (h->Attacked && h->colleage) mAlarmed.push_back(h);
}

} // namespace game
