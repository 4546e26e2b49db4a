#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

// What the player's takedown needs of the one it takes down: where to stand, and the blow's
// effect on the target. The enemies' side (AIStealthAttacked) implements it, so that player/
// names nothing in ai/.
class TakedownTarget : public sl::Behaviour {
public:
    // Where the player stands for the takedown.
    sl::Handle<sl::SceneObject> attackPoint;

    // The takedown has landed.
    virtual void Attacked() = 0;
};

} // namespace game
