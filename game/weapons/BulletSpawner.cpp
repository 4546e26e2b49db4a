/*
 * Tops up a gun's live bullets every frame: update first advances the existing ones through
 * UpdateWeapon, then fires at random points until the wanted count is reached.
 */
#include "game/weapons/BulletSpawner.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace game {

void BulletSpawner::describe(sl::Describer& d) {
    d.field("gun", gun);
    d.field("bullets", bullets);
    d.field("spread", spread, {0, 10000, "px"});
    d.field("height", height, {-100, 100, "m"});
}

float BulletSpawner::random01() {
    mSeed ^= mSeed << 13;
    mSeed ^= mSeed >> 17;
    mSeed ^= mSeed << 5;
    // The low 24 bits over 2^24 are exact in a float, so the result can be 0 but stays below 1.
    return float(mSeed & 0xffffff) / float(0x1000000);
}

void BulletSpawner::update() {
    RaycastWeapon* g = gun.get();
    if (!g || !g->isActiveAndEnabled()) return;
    const glm::vec3 centre = transform().position() + glm::vec3(0, height, 0);
    g->StopFiring();
    g->UpdateWeapon(scene().time().deltaTime(), centre); // moves the live bullets, drops the spent
    const int want = std::max(bullets, 0);
    // guard limits a frame to want shots, so the loop ends even if a shot adds no bullet.
    for (int guard = 0; int(g->bullets.size()) < want && guard < want; ++guard) {
        g->ammoCount = std::max(g->ammoCount, 1); // a stress gun never runs dry
        const glm::vec3 aim = centre + glm::vec3((random01() - 0.5f) * spread, 0, (random01() - 0.5f) * spread);
        g->FireBullet(aim);
    }
}

} // namespace game
