#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Describer.h"

#include <vector>

namespace sl {
class Image;
}

namespace game {

class ActiveWeapon;

// Shows on the HUD which gun is in the player's hands: the slot of the drawn gun (slot 0 or 2)
// gets `drawnColor` and its frame, the other slot `idleColor` with its picture dimmed to
// `dimmedAlpha`. While no gun is drawn both slots read as idle. Runs after the frame's updates,
// so it follows a switch on the frame the gun becomes able to fire.
class WeaponSlotHighlight : public sl::Behaviour {
    SL_COMPONENT(WeaponSlotHighlight)
public:
    sl::Handle<ActiveWeapon> weapons;
    std::vector<sl::Handle<sl::Image>> slots;           // backgrounds of the slots for guns 0 and 2
    std::vector<sl::Handle<sl::Image>> pictures;        // the guns' pictures, in the same order
    std::vector<sl::Handle<sl::SceneObject>> frames;    // shown around the drawn slot
    sl::Color drawnColor{{0.23f, 0.29f, 0.4f, 0.9f}};
    sl::Color idleColor{{0.1f, 0.11f, 0.14f, 0.5f}};
    float dimmedAlpha = 0.4f;                           // 0..1

    void describe(sl::Describer& d) override;
    // The slot index in the lists (0 for gun slot 0, 1 for gun slot 2) of the drawn gun, or -1.
    int drawnSlot() const;

protected:
    void lateUpdate() override;
};

} // namespace game
