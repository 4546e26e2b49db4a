/*
 * Turns the agent's alarm flag and its view cone into one-shot sounds. start() fills the handles
 * left empty, update() decides when to shout, and call() counts and plays.
 */
#include "game/ai/AiAlarmCall.h"

#include "game/ai/AiAgent.h"
#include "game/ai/FieldOfView.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Scene.h"

namespace game {

void AiAlarmCall::describe(sl::Describer& d) {
    d.field("agent", agent);
    d.field("sense", sense);
    d.field("audioSource", audioSource);
    d.field("clip", clip);
    d.field("quietTime", quietTime, {0, 3600, "s"});
}

void AiAlarmCall::start() {
    if (!agent) agent = object().getComponent<AiAgent>();
    if (!sense)
        if (AiAgent* a = agent.get()) sense = a->sense;
    if (!audioSource) audioSource = object().getComponent<sl::AudioSource>();
}

// The call is counted even when there is no source or clip to play.
void AiAlarmCall::call() {
    mCalled = true;
    ++mCalls;
    if (sl::AudioSource* a = audioSource.get(); a && !clip.empty()) a->playOneShot(clip);
}

void AiAlarmCall::update() {
    const AiAgent* a = agent.get();
    if (!a || a->Died || a->currentState == Death) return;
    const FieldOfView* f = sense.get();
    const bool seen = f && f->visble;
    const float now = scene().time().time();
    if (!mCalled) {
        if (seen || a->Attacked) call();
    } else if (seen && now - mLastSeen > quietTime) {
        call();
    }
    // Stamped after the test above, which needs the previous sighting: last seen at 20 s and again
    // at 31 s gives 11 > 10, a new shout.
    if (seen) mLastSeen = now;
}

} // namespace game
