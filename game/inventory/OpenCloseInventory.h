#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

// Opens and closes the inventory and pickup screens. While the inventory is open the desktop
// mouse pointer is freed so it can be clicked.
class OpenCloseInventory : public sl::Behaviour {
    SL_COMPONENT(OpenCloseInventory)
public:
    sl::Handle<sl::SceneObject> Inventorycanvas, Pickupcanvas;

    void describe(sl::Describer& d) override;
    void Openinventory();
    void Closeinventory();
    // The desktop "Inventory" action: opens a closed inventory, closes an open one.
    void ToggleInventory();
    void OpenPickup();
    void ClosePickup();

protected:
    void onDestroy() override;
};

} // namespace game
