#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/vec3.hpp>

namespace game {

class FirstPersonHands;
class Myplayer;

// A carry point of the player's weapon slots. While the slot's gun is drawn the point sits in
// front of the body (at the right shoulder while aiming in third person, raised to the eye while
// aiming through the scope, lowered with the chest when crouching) and turns the gun towards the
// aim point, and the player's hands (FirstPersonHands) take hold of it; otherwise it carries the
// gun on the back.
class WeaponHolder : public sl::Behaviour {
    SL_COMPONENT(WeaponHolder)
public:
    int slot = 0;
    glm::vec3 hand{0.5f, 2.3f, 0.8f};   // local position while drawn
    glm::vec3 scopedHand{0, 2.9f, 0.6f}; // while aiming through the scope: the sight before the eye
    // While aiming in third person: the stock against the right shoulder.
    glm::vec3 shoulder{0.3f, 2.75f, 0.95f};
    // Carry the gun as a rifleman does: at `hand` turned to the aim point when not aiming, at the
    // shoulder when aiming, pulled back along its barrel until both hands reach it. Off: the gun
    // stays at `hand` when aiming too, and the hands reach for it only in first person.
    bool raiseToShoulder = false;
    // In first person: how far (metres) the gun may be pulled back towards the eye so that the
    // left hand reaches it.
    float fpsMaxPull = 0.0f;
    glm::vec3 back{0.3f, 2.4f, -0.45f}; // local position while holstered
    glm::vec3 backEuler{-60, 0, 90};    // local rotation while holstered, degrees
    // In first person (not scoped): the gun in the view, in the main camera's axes (x right,
    // y up, z forward), where the first-person hands hold it.
    glm::vec3 fpsHand{0.26f, -0.24f, 0.72f};

    void describe(sl::Describer& d) override;

protected:
    void lateUpdate() override;

private:
    // The player's hands, looked up again only when the player changes.
    sl::Handle<Myplayer> mHandsOf;
    sl::Handle<FirstPersonHands> mHands;
};

} // namespace game
