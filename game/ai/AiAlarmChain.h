#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/SceneSystem.h"

#include <vector>

namespace sl {
class Scene;
}

namespace game {

class AiAgent;

// Passes an attacked enemy's alarm on to its colleague, one link of a chain per frame whatever
// order the enemies update in: the enemies alarmed at the end of a frame alarm their colleagues
// at the start of the next one, before any behaviour runs.
class AiAlarmChain : public sl::SceneSystem {
public:
    explicit AiAlarmChain(sl::Scene&) {}

    void add(AiAgent& agent);
    void beginFrame() override;
    void afterLateUpdate() override;

private:
    std::vector<sl::Handle<AiAgent>> mAgents;
    std::vector<sl::Handle<AiAgent>> mAlarmed; // as the last frame ended
};

} // namespace game
