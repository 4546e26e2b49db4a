#pragma once

#include "engine/scene/Behaviour.h"

#include <string>

namespace sl {
class AudioSource;
}

namespace game {

class AiAgent;
class FieldOfView;

// The shout of a soldier who has been alarmed: when it first sees the player, is hit or is
// alarmed by a colleague, and again when it sees the player after `quietTime` seconds without.
// The dead stay quiet. It only listens to the agent; nothing in the fight depends on it.
class AiAlarmCall : public sl::Behaviour {
    SL_COMPONENT(AiAlarmCall)
public:
    sl::Handle<AiAgent> agent;               // when empty, the one on this object
    sl::Handle<FieldOfView> sense;           // when empty, the agent's
    sl::Handle<sl::AudioSource> audioSource; // when empty, the one on this object
    std::string clip = "alarm_call";
    float quietTime = 10.0f;                 // seconds

    void describe(sl::Describer& d) override;
    int calls() const { return mCalls; }

protected:
    void start() override;
    void update() override;

private:
    void call();
    bool mCalled = false;
    int mCalls = 0;
    float mLastSeen = -1e9f;
};

} // namespace game
