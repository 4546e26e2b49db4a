/*
 * Fills the engine's component registry with the game's behaviours and sets up the layers, all
 * from one static call that keeps no state of its own. The call first installs the layer names and
 * the default collision pairs, then adds one component class after another by type.
 */
#include "game/core/GameComponents.h"

#include "game/ai/AIStealthAttacked.h"
#include "game/core/GameLayers.h"
#include "game/core/HumanoidRagdoll.h"
#include "game/flow/CheckWin.h"
#include "game/inventory/InventoryItemControl.h"
#include "game/player/ActionAnimationEvent.h"
#include "game/player/Actionanim.h"
#include "game/player/FixedTouchField.h"
#include "game/player/FootStepCollection.h"
#include "game/player/FootStepSwapper.h"
#include "game/player/HealButton.h"
#include "game/player/Health.h"
#include "game/player/HealthBar.h"
#include "game/player/HitBox.h"
#include "game/player/Myplayer.h"
#include "game/player/PlayerHealth.h"
#include "game/player/Radgoll.h"
#include "game/player/SurfaceType.h"
#include "game/player/Terrainchecker.h"
#include "game/player/checkclimb.h"
#include "game/player/distancecalculator.h"
#include "game/weapons/ActiveWeapon.h"
#include "game/weapons/FireButton.h"
#include "game/weapons/MyButton.h"
#include "game/weapons/RaycastWeapon.h"

#include "engine/scene/ComponentRegistry.h"

namespace game {

// Call this before a level is loaded, as the level loader works from the registry filled here. A
// new behaviour needs its own line below.
void GameComponents::registerAll() {
    using sl::ComponentRegistry;
    // The names go in first so that they resolve once components look them up: HumanoidRagdoll
    // does so in awake, Health in start.
    GameLayers::install();
    ComponentRegistry::add<Myplayer>();
    ComponentRegistry::add<FixedTouchField>();
    ComponentRegistry::add<distancecalculator>();
    ComponentRegistry::add<Actionanim>();
    ComponentRegistry::add<checkclimb>();
    ComponentRegistry::add<ActionAnimationEvent>();
    ComponentRegistry::add<FootStepCollection>();
    ComponentRegistry::add<FootStepSwapper>();
    ComponentRegistry::add<SurfaceType>();
    ComponentRegistry::add<Terrainchecker>();
    ComponentRegistry::add<Health>();
    ComponentRegistry::add<HitBox>();
    ComponentRegistry::add<PlayerHealth>();
    ComponentRegistry::add<HealthBar>();
    ComponentRegistry::add<HealButton>();
    ComponentRegistry::add<Radgoll>();
    ComponentRegistry::add<ActiveWeapon>();
    ComponentRegistry::add<FireButton>();
    ComponentRegistry::add<MyButton>();
    ComponentRegistry::add<RaycastWeapon>();
    ComponentRegistry::add<CheckWin>();
    ComponentRegistry::add<AIStealthAttacked>();
    ComponentRegistry::add<InventoryItemControl>();
    // Builds the bone bodies in awake, which is why Health can already find them in its start and
    // put a HitBox on each.
    ComponentRegistry::add<HumanoidRagdoll>();
}

} // namespace game
