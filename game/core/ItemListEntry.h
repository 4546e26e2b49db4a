#pragma once

#include "engine/scene/Behaviour.h"

#include <string>

namespace game {

// An entry of the player's item list, as the folders below the inventory use it: the weapon
// manager fills the one it makes for a gun, the heal button takes its medikits from one. The
// inventory's entry (InventoryItemControl) implements it, so that weapons/ and player/ need
// nothing of inventory/.
class ItemListEntry : public sl::Behaviour {
public:
    // `item` names a record in data/items/ (empty when the gun has none).
    virtual void standFor(const std::string& item, sl::SceneObject* player) = 0;
    // One medikit of this entry has been used.
    virtual void UsedMedic() = 0;
};

} // namespace game
