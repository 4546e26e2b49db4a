#pragma once

#include "engine/scene/Behaviour.h"

#include <vector>

namespace game {

class RaycastWeapon;

// Level data: hands the player copies of these gun templates at the start, one after another
// `interval` seconds apart, through the weapon manager as a pickup would.
class StartingWeapons : public sl::Behaviour {
    SL_COMPONENT(StartingWeapons)
public:
    std::vector<sl::Handle<RaycastWeapon>> guns;
    float interval = 1.0f; // seconds between two guns

    void describe(sl::Describer& d) override;

protected:
    void start() override;

private:
    sl::Routine giveAll();
};

} // namespace game
