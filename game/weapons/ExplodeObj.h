#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

// The fractured stand-in of a breakable prop: throws its pieces apart and removes them later.
class ExplodeObj : public sl::Behaviour {
    SL_COMPONENT(ExplodeObj)
public:
    float minforce = 100, maxforce = 300; // newtons per piece, drawn anew for each
    float radius = 5;                     // metres
    float DestroyDelay = 5;               // seconds until each piece is removed

    void describe(sl::Describer& d) override;
    void Explode();
};

} // namespace game
