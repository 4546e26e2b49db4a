/*
 * Adds the behaviours of the player on foot to the engine's component registry, one call per
 * concrete type. The list holds no state and reads none, so a change here affects only which types
 * the registry gets from this group. A further behaviour for the group needs its header among the
 * includes, because the template call names the type, and its own line in the list. The interfaces
 * RagdollCharacter and TakedownTarget have pure virtual functions and cannot be created
 * themselves, so they have no line.
 */
#include "game/player/AimLockIndicator.h"
#include "game/player/PlayerComponents.h"

#include "game/player/ActionAnimationEvent.h"
#include "game/player/Actionanim.h"
#include "game/player/CameraTarget.h"
#include "game/player/FoliageFade.h"
#include "game/player/Controller.h"
#include "game/player/DiveTrigger.h"
#include "game/player/FirstPersonHands.h"
#include "game/player/FixedTouchField.h"
#include "game/player/FlyingCamera.h"
#include "game/player/FootIKSmooth.h"
#include "game/player/FootStepCollection.h"
#include "game/player/FootStepSwapper.h"
#include "game/player/FpsCamera.h"
#include "game/player/HealButton.h"
#include "game/player/DamageIndicator.h"
#include "game/player/HealthBar.h"
#include "game/player/MyCamera.h"
#include "game/player/Myplayer.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerSwim.h"
#include "game/player/Radgoll.h"
#include "game/player/RagdollHelper.h"
#include "game/player/RagdollPartScript.h"
#include "game/player/RagdollScript.h"
#include "game/player/StairDismount.h"
#include "game/player/SurfaceType.h"
#include "game/player/SwimDown.h"
#include "game/player/SwimUp.h"
#include "game/player/Terrainchecker.h"
#include "game/player/VcamCoreGetInputTouchAxis.h"
#include "game/player/WeaponHolder.h"
#include "game/player/checkclimb.h"
#include "game/player/distancecalculator.h"

#include "engine/scene/ComponentRegistry.h"

namespace game {

void PlayerComponents::registerAll() {
    // Swimming, death and the swim buttons reach this one through the static Myplayer::Instance
    // and test it for null first.
    sl::ComponentRegistry::add<Myplayer>();
    sl::ComponentRegistry::add<AimLockIndicator>();
    sl::ComponentRegistry::add<FixedTouchField>();
    sl::ComponentRegistry::add<FirstPersonHands>();
    sl::ComponentRegistry::add<distancecalculator>();
    sl::ComponentRegistry::add<Actionanim>();
    sl::ComponentRegistry::add<checkclimb>();
    sl::ComponentRegistry::add<ActionAnimationEvent>();
    sl::ComponentRegistry::add<FootStepCollection>();
    sl::ComponentRegistry::add<FootStepSwapper>();
    sl::ComponentRegistry::add<SurfaceType>();
    sl::ComponentRegistry::add<Terrainchecker>();
    sl::ComponentRegistry::add<FootIKSmooth>();
    sl::ComponentRegistry::add<PlayerSwim>();
    sl::ComponentRegistry::add<DiveTrigger>();
    sl::ComponentRegistry::add<SwimDown>();
    sl::ComponentRegistry::add<SwimUp>();
    // On start it looks for Radgoll and ActiveWeapon on its own object; ActiveWeapon is not
    // registered in this list.
    sl::ComponentRegistry::add<PlayerHealth>();
    sl::ComponentRegistry::add<WeaponHolder>();
    sl::ComponentRegistry::add<HealthBar>();
    sl::ComponentRegistry::add<DamageIndicator>();
    sl::ComponentRegistry::add<HealButton>();
    // Radgoll derives from RagdollSwitch, while RagdollHelper and RagdollScript only borrow its
    // static setBodiesKinematic.
    sl::ComponentRegistry::add<Radgoll>();
    sl::ComponentRegistry::add<RagdollHelper>();
    sl::ComponentRegistry::add<StairDismount>();
    // StairDismount adds this one at run time to every rigid body of its character.
    sl::ComponentRegistry::add<RagdollPartScript>();
    sl::ComponentRegistry::add<RagdollScript>();
    // cameras and small behaviours
    sl::ComponentRegistry::add<CameraTarget>();
    sl::ComponentRegistry::add<FoliageFade>();
    sl::ComponentRegistry::add<MyCamera>();
    sl::ComponentRegistry::add<FpsCamera>();
    sl::ComponentRegistry::add<VcamCoreGetInputTouchAxis>();
    sl::ComponentRegistry::add<FlyingCamera>();
    sl::ComponentRegistry::add<Controller>();
}

} // namespace game
