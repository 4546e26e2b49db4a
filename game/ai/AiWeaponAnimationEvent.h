#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/EventList.h"

#include <string>

namespace game {

// An event with one text argument: the name of the enemy's animation event that fired.
using AiAnimationEvent = sl::EventList<std::string>;

// Relays the named events of the enemy's animation clips to the listeners bound in level data
// (the reload's magazine steps).
class AiWeaponAnimationEvent : public sl::Behaviour {
    SL_COMPONENT(AiWeaponAnimationEvent)
public:
    AiAnimationEvent weaponAnimationEvent;

    void describe(sl::Describer& d) override {
        d.field("weaponAnimationEvent", weaponAnimationEvent);
        d.op("OnAnimationEvent", [this](const std::string& name) { OnAnimationEvent(name); });
    }
    void OnAnimationEvent(const std::string& eventName) { weaponAnimationEvent.invoke(eventName); }

protected:
    void onAnimationEvent(const std::string& text) override { OnAnimationEvent(text); }
};

} // namespace game
