#pragma once

#include "engine/scene/Behaviour.h"

#include <map>
#include <string>
#include <vector>

namespace sl {
class Dropdown;
class Image;
} // namespace sl

namespace game {

class RaycastWeapon;

// A volume that hands out guns: a character walking in gets a new copy of the first template
// (the player through its weapon manager, an enemy as its current gun). It is never used up.
class WeaponPickup : public sl::Behaviour {
    SL_COMPONENT(WeaponPickup)
public:
    std::vector<sl::Handle<RaycastWeapon>> weaponTemplates;
    sl::Handle<sl::SceneObject> playe;
    sl::Handle<sl::Image> Primweapon;
    std::vector<std::string> weaponIMG; // sprite names, one per template
    sl::Handle<sl::Dropdown> Weaponlist;
    // Guns handed out so far (for the runner and the inspector).
    int handedOut = 0;

    void describe(sl::Describer& d) override;
    // The chooser's value 0..2 picks the template the player equips.
    void HandleInputData(int value);

protected:
    void start() override;
    void onTriggerEnter(sl::Component& other) override;
    void onTriggerExit(sl::Component& other) override;

private:
    RaycastWeapon* copyOf(std::size_t index);
    // Colliders of each character inside the volume: a character walks in when its first one
    // enters (a body is many colliders).
    std::map<std::uint64_t, int> mInside;
};

} // namespace game
