/*
 * Shows and hides the inventory and pickup canvases. Opening or closing the inventory also asks
 * the application for the mouse cursor or gives it up, while the pickup canvas leaves the cursor
 * alone.
 */
#include "game/inventory/OpenCloseInventory.h"

#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"

namespace game {

void OpenCloseInventory::describe(sl::Describer& d) {
    d.field("Inventorycanvas", Inventorycanvas);
    d.field("Pickupcanvas", Pickupcanvas);
    d.op("Openinventory", [this] { Openinventory(); });
    d.op("Closeinventory", [this] { Closeinventory(); });
    d.op("ToggleInventory", [this] { ToggleInventory(); });
    d.op("OpenPickup", [this] { OpenPickup(); });
    d.op("ClosePickup", [this] { ClosePickup(); });
}

void OpenCloseInventory::Openinventory() {
    if (sl::SceneObject* c = Inventorycanvas.get()) c->setActive(true);
    scene().runtime().application().setCursorWanted(true);
}

void OpenCloseInventory::Closeinventory() {
    if (sl::SceneObject* c = Inventorycanvas.get()) c->setActive(false);
    scene().runtime().application().setCursorWanted(false);
}

void OpenCloseInventory::ToggleInventory() {
    const sl::SceneObject* c = Inventorycanvas.get();
    // The canvas itself is the state, so no separate flag can fall out of step with it. Without a
    // canvas this takes the opening branch.
    if (c && c->activeSelf()) Closeinventory();
    else Openinventory();
}

void OpenCloseInventory::OpenPickup() {
    if (sl::SceneObject* c = Pickupcanvas.get()) c->setActive(true);
}

void OpenCloseInventory::ClosePickup() {
    if (sl::SceneObject* c = Pickupcanvas.get()) c->setActive(false);
}

void OpenCloseInventory::onDestroy() {
    const sl::SceneObject* c = Inventorycanvas.get();
    // If the inventory is still open when this goes, the cursor request made by Openinventory
    // would otherwise remain in force.
    if (c && c->activeSelf()) scene().runtime().application().setCursorWanted(false);
}

} // namespace game
