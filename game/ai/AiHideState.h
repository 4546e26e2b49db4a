#pragma once

#include "game/ai/AiState.h"

#include "engine/anim/AnimatorParameterId.h"
#include "engine/scene/Handle.h"

#include <array>

namespace sl {
class SceneObject;
}

namespace game {

// Runs to a cover point the sensor sees, then crouches to reload and stands to fire in turn,
// until the player comes within 5 m or stays out of the sensor's sight for 5 s.
class AiHideState : public AiState {
public:
    float distance = 0;
    float curentdistance = 0;
    sl::Handle<sl::SceneObject> player;
    sl::Handle<sl::SceneObject> hideplace; // kept once chosen, also across visits
    bool sit = true;
    bool reload = false;
    bool reached = false;
    float timer = 3;
    float timeplayer = 5;
    std::array<sl::Handle<sl::SceneObject>, 1> players;
    std::array<sl::Handle<sl::SceneObject>, 1> HidePlaces;
    AiStateId GetId() const override { return hide; }
    void Enter(AiAgent& agent) override;
    void Update(AiAgent& agent) override;
    void Exit(AiAgent& agent) override;

    sl::SceneObject* FindPlayer(AiAgent& agent);
    sl::SceneObject* FindHidePlace(AiAgent& agent);
    void MoveToHidePlace(AiAgent& agent, sl::SceneObject& hideArea);

private:
    // The layers searched every frame, looked up by name at the first search.
    static constexpr int kUnresolved = -2;
    int mPlayerLayer = kUnresolved, mHideLayer = kUnresolved;
    sl::AnimatorParameterId mCrouch{"crouch"};
};

} // namespace game
