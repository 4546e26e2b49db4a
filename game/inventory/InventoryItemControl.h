#pragma once

#include "game/core/ItemListEntry.h"

#include <string>

namespace sl {
class Button;
}

namespace game {

struct Item;

// One entry of the inventory list: what it stands for, and its drop button that puts the item
// back into the world as pickups.
class InventoryItemControl : public ItemListEntry {
    SL_COMPONENT(InventoryItemControl)
public:
    std::string item; // the item record's name in data/items/
    sl::Handle<sl::SceneObject> player;
    sl::Handle<sl::SceneObject> Uiobj;
    int slotno = 0;
    int Qty = 0;
    sl::Handle<sl::Button> Equipbutton;
    sl::Handle<sl::Button> removebutton;

    void describe(sl::Describer& d) override;
    const Item* record() const;
    void RemovefromInentory();
    void UsedMedic() override;
    void standFor(const std::string& name, sl::SceneObject* who) override {
        item = name;
        player = who;
    }

protected:
    void awake() override;

private:
    bool mWired = false;
};

} // namespace game
