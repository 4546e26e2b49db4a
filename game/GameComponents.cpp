/*
 * Runs each subsystem's own registration in one fixed sequence, after the layers are installed. A
 * new subsystem folder needs both its include and its call here.
 */
#include "game/GameComponents.h"

#include "game/core/GameLayers.h"
#include "game/core/CoreComponents.h"
#include "game/player/PlayerComponents.h"
#include "game/weapons/WeaponComponents.h"
#include "game/ai/AiComponents.h"
#include "game/inventory/InventoryComponents.h"
#include "game/flow/FlowComponents.h"
#include "game/menus/MenuComponents.h"
#include "game/ads/AdsComponents.h"
#include "game/render/RenderComponents.h"
#include "game/vehicles/VehicleComponents.h"

namespace game {

// The game's subsystems, lowest first.
void GameComponents::registerAll() {
    // The only step that registers no components; it stays ahead of the subsystems that follow.
    GameLayers::install();
    CoreComponents::registerAll();
    PlayerComponents::registerAll();
    WeaponComponents::registerAll();
    AiComponents::registerAll();
    InventoryComponents::registerAll();
    FlowComponents::registerAll();
    MenuComponents::registerAll();
    AdsComponents::registerAll();
    RenderComponents::registerAll();
    VehicleComponents::registerAll();
}

} // namespace game
