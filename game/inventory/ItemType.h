#pragma once

namespace game {

// What taking an item does with it.
enum class ItemType { Scope = 0, Ammo = 1, Weapon = 2, Medikit = 3, drink = 4, Key = 5 };

} // namespace game
