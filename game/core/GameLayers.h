#pragma once

namespace game {

// The game's named layers and which of them collide.
//   8 "Player"    the player's capsule
//   9 "Hitbox"    enemy body parts (what the player's bullets hit)
//  10 "AiHitbox"  the player's body parts (what enemy bullets hit)
//  11 "Hide"      cover for enemies
//  12 "Ground"    walkable level geometry
//  13 "Enemy"     enemy capsules
//  14 "Vehicle"   cars
//  15 "MapMarker" marks drawn only on the minimap (main cameras leave the layer out)
// A character's capsule never collides with its own kind of body parts: the bones follow the
// animation inside the capsule.
class GameLayers {
public:
    static constexpr int Player = 8, Hitbox = 9, AiHitbox = 10, Hide = 11, Ground = 12, Enemy = 13, Vehicle = 14,
                         MapMarker = 15;
    static void install();
};

} // namespace game
