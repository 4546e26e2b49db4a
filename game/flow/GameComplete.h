#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

// The goal volume of a driving level: a car reaching it wins at once (no score, no coins).
class GameComplete : public sl::Behaviour {
    SL_COMPONENT(GameComplete)
public:
    sl::Handle<sl::SceneObject> WinPanel;

    void describe(sl::Describer& d) override;
    // The win panel's button: back to the main menu.
    void GotoMain();
    void Enter(sl::SceneObject& other);

protected:
    void onTriggerEnter(sl::Component& otherCollider) override { Enter(otherCollider.object()); }
};

} // namespace game
