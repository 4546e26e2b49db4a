#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/EventList.h"

#include <string>

namespace game {

// On the player's weapon rig: passes the rig animation's key-frame texts on to its listeners
// (the reload steps).
class WeaponAnimationEvents : public sl::Behaviour {
    SL_COMPONENT(WeaponAnimationEvents)
public:
    sl::EventList<std::string> weaponAnimationEvent;

    void describe(sl::Describer& d) override {
        d.field("weaponAnimationEvent", weaponAnimationEvent);
        d.op("OnAnimationEvent", [this](const std::string& e) { OnAnimationEvent(e); });
    }
    void OnAnimationEvent(const std::string& eventName) { weaponAnimationEvent.invoke(eventName); }
    void onAnimationEvent(const std::string& text) override { OnAnimationEvent(text); }
};

} // namespace game
