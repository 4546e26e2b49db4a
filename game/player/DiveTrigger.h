#pragma once

#include "engine/scene/Behaviour.h"

#include <vector>

namespace game {

// On the trigger at the player's head height: the head is under water while it is inside a
// volume named "Water".
class DiveTrigger : public sl::Behaviour {
    SL_COMPONENT(DiveTrigger)
public:
    void describe(sl::Describer&) override {}

protected:
    void onTriggerEnter(sl::Component& other) override;
    void onTriggerExit(sl::Component& other) override;

private:
    // Two volumes side by side keep the head under water until it leaves the last one.
    std::vector<sl::Handle<sl::Component>> mContacts;
};

} // namespace game
