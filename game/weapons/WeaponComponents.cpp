/*
 * Gives the engine's component registry the types of the gun, ammunition, scope, pickup, hit and
 * crosshair behaviours in one call, with one add for each behaviour header included above.
 */
#include "game/weapons/WeaponComponents.h"

#include "game/weapons/ActiveWeapon.h"
#include "game/weapons/AmmoWidget.h"
#include "game/weapons/BulletFeedback.h"
#include "game/weapons/BulletSpawner.h"
#include "game/weapons/CrossHairTarget.h"
#include "game/weapons/CrosshairKick.h"
#include "game/weapons/ExplodeObj.h"
#include "game/weapons/FireButton.h"
#include "game/weapons/Health.h"
#include "game/weapons/HitBox.h"
#include "game/weapons/HitMarker.h"
#include "game/weapons/ImpactSurface.h"
#include "game/weapons/MeshSocket.h"
#include "game/weapons/MeshSockets.h"
#include "game/weapons/MyButton.h"
#include "game/weapons/RangeTarget.h"
#include "game/weapons/RaycastWeapon.h"
#include "game/weapons/ReloadWeapon.h"
#include "game/weapons/ScopeDropdown.h"
#include "game/weapons/ScopeSwitch.h"
#include "game/weapons/StartingWeapons.h"
#include "game/weapons/TracerFade.h"
#include "game/weapons/WeaponAnimationEvents.h"
#include "game/weapons/WeaponPickup.h"
#include "game/weapons/WeaponRecoil.h"
#include "game/weapons/WeaponSound.h"
#include "game/weapons/WeaponSlotHighlight.h"
#include "game/weapons/mParent.h"
#include "game/weapons/scopeOverlay.h"

#include "engine/scene/ComponentRegistry.h"

namespace game {

// Each add receives only a type, as its template argument, and no object, so nothing here sets up
// or links behaviours; they find one another later through handles, component lookups or
// ActiveWeapon::Instance. A behaviour joins this list with two edits, its include above and its
// add line here, since the template argument has to name a declared class.
void WeaponComponents::registerAll() {
    sl::ComponentRegistry::add<ActiveWeapon>();
    sl::ComponentRegistry::add<StartingWeapons>();
    sl::ComponentRegistry::add<BulletSpawner>();
    sl::ComponentRegistry::add<BulletFeedback>();
    sl::ComponentRegistry::add<ImpactSurface>();
    sl::ComponentRegistry::add<scopeOverlay>();
    sl::ComponentRegistry::add<WeaponAnimationEvents>();
    sl::ComponentRegistry::add<ScopeSwitch>();
    sl::ComponentRegistry::add<ScopeDropdown>();
    sl::ComponentRegistry::add<ReloadWeapon>();
    sl::ComponentRegistry::add<CrossHairTarget>();
    sl::ComponentRegistry::add<CrosshairKick>();
    sl::ComponentRegistry::add<AmmoWidget>();
    sl::ComponentRegistry::add<FireButton>();
    sl::ComponentRegistry::add<HitMarker>();
    sl::ComponentRegistry::add<MyButton>();
    sl::ComponentRegistry::add<RangeTarget>();
    sl::ComponentRegistry::add<RaycastWeapon>();
    sl::ComponentRegistry::add<TracerFade>();
    sl::ComponentRegistry::add<WeaponRecoil>();
    sl::ComponentRegistry::add<WeaponSound>();
    sl::ComponentRegistry::add<WeaponSlotHighlight>();
    sl::ComponentRegistry::add<Health>();
    sl::ComponentRegistry::add<HitBox>();
    sl::ComponentRegistry::add<ExplodeObj>();
    sl::ComponentRegistry::add<WeaponPickup>();
    sl::ComponentRegistry::add<MeshSocket>();
    sl::ComponentRegistry::add<MeshSockets>();
    sl::ComponentRegistry::add<mParent>();
}

} // namespace game
