#pragma once

#include "game/weapons/RaycastWeapon.h"

#include "engine/scene/Behaviour.h"

#include <cstdint>

namespace game {

// Keeps `bullets` bullets of its gun in the air, for stress levels: every frame it advances the
// gun's bullets and fires new ones from the gun's muzzle towards random points of a square
// `spread` metres across, `height` metres above the spawner, until the count is full again.
class BulletSpawner : public sl::Behaviour {
    SL_COMPONENT(BulletSpawner)
public:
    sl::Handle<RaycastWeapon> gun;
    int bullets = 500;     // kept in the air, >= 0
    float spread = 120;    // metres
    float height = 0;      // metres above the spawner

    void describe(sl::Describer& d) override;

protected:
    void update() override;

private:
    float random01();
    std::uint32_t mSeed = 0x2545f491u;
};

} // namespace game
