#include "game/weapons/ActiveWeapon.h"

namespace game {

void ActiveWeapon::describe(sl::Describer& d) {
    d.field("tpscamoffset", tpscamoffset);
    d.field("melee", melee);
    d.field("HitMarker", HitMarker);
    d.op("Fist", [this] { Fist(); });
    d.op("DropWeapon", [this] { DropWeapon(); });
}

void ActiveWeapon::awake() { Instance = this; }

void ActiveWeapon::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ActiveWeapon::Fist() { melee = true; }

void ActiveWeapon::DropWeapon() { melee = true; }

} // namespace game
