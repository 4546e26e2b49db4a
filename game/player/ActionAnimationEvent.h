#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/EventList.h"

#include <string>

namespace game {

// An event with one text argument: the name of the animation event that fired.
using ActionEvent = sl::EventList<std::string>;

// Relays the named events of the player's animation clips to listeners bound in level data.
class ActionAnimationEvent : public sl::Behaviour {
    SL_COMPONENT(ActionAnimationEvent)
public:
    ActionEvent AnimationEvent;

    void describe(sl::Describer& d) override;
    void OnAnimationEvent(const std::string& eventName) { AnimationEvent.invoke(eventName); }

protected:
    void onAnimationEvent(const std::string& text) override { OnAnimationEvent(text); }
};

} // namespace game
