#pragma once

#include "engine/scene/Behaviour.h"

#include <vector>

namespace game {

// On the player's body: swimming begins when the body enters a volume tagged "Water" and ends
// when it leaves it; the land controls give way to the water controls meanwhile.
class PlayerSwim : public sl::Behaviour {
    SL_COMPONENT(PlayerSwim)
public:
    sl::Handle<sl::SceneObject> LandUI;
    sl::Handle<sl::SceneObject> Water_UI;

    void describe(sl::Describer& d) override;

protected:
    void onTriggerEnter(sl::Component& other) override;
    void onTriggerExit(sl::Component& other) override;

private:
    // Every water contact of the player's colliders that has not ended yet. The body's own
    // capsule, the head trigger and two volumes side by side all report here, so the player
    // swims from the first contact to the end of the last one, not the first to end.
    std::vector<sl::Handle<sl::Component>> mContacts;
};

} // namespace game
