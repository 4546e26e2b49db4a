/*
 * A routine launched from start clones each gun template in list order, activates the clone and
 * passes it to ActiveWeapon.
 */
#include "game/weapons/StartingWeapons.h"

#include "game/weapons/ActiveWeapon.h"
#include "game/weapons/RaycastWeapon.h"

#include "engine/scene/Scene.h"

namespace game {

void StartingWeapons::describe(sl::Describer& d) {
    d.field("guns", guns);
    d.field("interval", interval, {0, 60, "s"});
}

void StartingWeapons::start() { startRoutine(giveAll()); }

sl::Routine StartingWeapons::giveAll() {
    for (std::size_t i = 0; i < guns.size(); ++i) {
        // Waits before the null check, so an empty entry still takes its turn.
        if (i > 0) co_await sl::WaitForSeconds{interval};
        const RaycastWeapon* tpl = guns[i].get();
        if (!tpl || !ActiveWeapon::Instance) continue;
        sl::SceneObject& copy = scene().instantiate(tpl->object());
        copy.setActive(true);
        ActiveWeapon::Instance->Equip(copy.getComponent<RaycastWeapon>());
    }
}

} // namespace game
