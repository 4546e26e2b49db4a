/*
 * Names the eight game layers and switches off collision for three pairs of them; other pairs are
 * left untouched.
 */
#include "game/core/GameLayers.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Layers.h"

namespace game {

void GameLayers::install() {
    sl::Layers::setName(Player, "Player");
    sl::Layers::setName(Hitbox, "Hitbox");
    sl::Layers::setName(AiHitbox, "AiHitbox");
    sl::Layers::setName(Hide, "Hide");
    sl::Layers::setName(Ground, "Ground");
    sl::Layers::setName(Enemy, "Enemy");
    sl::Layers::setName(Vehicle, "Vehicle");
    sl::Layers::setName(MapMarker, "MapMarker");
    sl::PhysicsWorld::setDefaultLayerCollision(Player, AiHitbox, false);
    // The rule goes by layer, not by character, so an enemy's capsule also ignores the body parts
    // of other enemies.
    sl::PhysicsWorld::setDefaultLayerCollision(Enemy, Hitbox, false);
    // The seated player's bone bodies sit inside the car's body.
    sl::PhysicsWorld::setDefaultLayerCollision(Vehicle, AiHitbox, false);
}

} // namespace game
