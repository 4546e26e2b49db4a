#pragma once

#include "engine/scene/Behaviour.h"

#include <nlohmann/json.hpp>

namespace game {

// What a checkpoint notes of the player's gear beyond plain values: the guns in the slots with
// the rounds in them and the scopes collected, which cannot simply be written back (a gun is an
// object the inventory makes). The inventory (InventoryManager) implements it, so that flow/
// names nothing of the folders above it.
class CarriedGear : public sl::Behaviour {
public:
    // What is carried now, as JSON that restoreGear() of the same build reads.
    virtual nlohmann::json noteGear() const = 0;
    // Gives back what noteGear() noted, on top of what the level hands out at its start. False
    // while it cannot be done whole yet (a gun the level hands over a moment after the start);
    // the checkpoint asks again on a later frame.
    virtual bool restoreGear(const nlohmann::json& note) = 0;
};

} // namespace game
