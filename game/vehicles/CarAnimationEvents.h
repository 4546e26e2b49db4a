#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/EventList.h"

#include <string>

namespace game {

// An event with one text argument: the name of the animation event that fired.
using AnimationEvents = sl::EventList<std::string>;

// Relays the car events of the player's animation clips ("EnteredCar", "OpenDoor", ...) to
// EnterExitCar, which subscribes on its first frame.
class CarAnimationEvents : public sl::Behaviour {
    SL_COMPONENT(CarAnimationEvents)
public:
    AnimationEvents CarAnimationEvent;

    void describe(sl::Describer& d) override;
    void OnAnimationEvent(const std::string& eventName) { CarAnimationEvent.invoke(eventName); }

protected:
    void onAnimationEvent(const std::string& text) override { OnAnimationEvent(text); }
};

} // namespace game
