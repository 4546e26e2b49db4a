#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/vec3.hpp>

namespace game {

// A carry point of the player's weapon slots. While the slot's gun is drawn the point sits at
// the hands (raised to the eye while aiming through the scope) and turns the gun towards the aim
// point; otherwise it carries the gun on the back.
class WeaponHolder : public sl::Behaviour {
    SL_COMPONENT(WeaponHolder)
public:
    int slot = 0;
    glm::vec3 hand{0.5f, 2.3f, 0.8f};   // local position while drawn
    glm::vec3 scopedHand{0, 2.9f, 0.6f}; // while aiming through the scope: the sight before the eye
    glm::vec3 back{0.3f, 2.4f, -0.45f}; // local position while holstered
    glm::vec3 backEuler{-60, 0, 90};    // local rotation while holstered, degrees
    // In first person (not scoped): the gun in the view, in the main camera's axes (x right,
    // y up, z forward), where the first-person hands hold it.
    glm::vec3 fpsHand{0.26f, -0.24f, 0.72f};

    void describe(sl::Describer& d) override;

protected:
    void lateUpdate() override;
};

} // namespace game
