#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

class RaycastWeapon;

// A character that takes a gun from a weapon pickup as its own (the enemies' AiWeapons), so that
// weapons/ needs nothing of ai/. The player takes guns through its weapon manager instead.
class WeaponTaker : public sl::Behaviour {
public:
    // `gun` is the pickup's fresh copy; it stays where the pickup made it.
    virtual void takeGun(RaycastWeapon& gun) = 0;
};

} // namespace game
