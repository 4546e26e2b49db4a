#pragma once

#include "game/inventory/ItemType.h"

#include <string>

namespace game {

// One kind of item, described once in data/items/<key>.json and shared by every pickup, list
// entry and weapon of that kind.
struct Item {
    std::string key;      // the record's file name without ".json", how level data names it
    int id = 0;           // kind; its pickup template is pickupTemplates[id - 2]; 9..12 are ammunition
    std::string itemName; // shown in the lists, and the scope's name in the scope chooser
    int value = 0;        // weapons: index into the inventory's weaponTemplates
    int slot = 0;         // weapons: the slot the gun went to
    std::string icon;     // sprite shown in the lists and the scope chooser
    std::string model;    // the pickup's model in the world
    int quantity = 1;     // what one pickup of this kind holds unless the level says otherwise
    ItemType itemType = ItemType::drink;

    bool operator==(const Item& o) const { return key == o.key && id == o.id && itemType == o.itemType; }
};

} // namespace game
