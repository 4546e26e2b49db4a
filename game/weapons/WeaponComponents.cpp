#include "game/weapons/WeaponComponents.h"

#include "game/weapons/ActiveWeapon.h"
#include "game/weapons/FireButton.h"
#include "game/weapons/MyButton.h"
#include "game/weapons/RaycastWeapon.h"

#include "engine/scene/ComponentRegistry.h"

namespace game {

void WeaponComponents::registerAll() {
    sl::ComponentRegistry::add<ActiveWeapon>();
    sl::ComponentRegistry::add<FireButton>();
    sl::ComponentRegistry::add<MyButton>();
    sl::ComponentRegistry::add<RaycastWeapon>();
}

} // namespace game
