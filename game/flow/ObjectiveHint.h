#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

// The objective button: shows the level's objective panel for two seconds, or hides it when it
// is showing. A fade scheduled by an earlier press stays scheduled, so closing and reopening
// within the two seconds lets it hide the reopened panel early.
class ObjectiveHint : public sl::Behaviour {
    SL_COMPONENT(ObjectiveHint)
public:
    sl::Handle<sl::SceneObject> Objectivepanel;

    void describe(sl::Describer& d) override;
    void Hint();
    void Fade();
};

} // namespace game
