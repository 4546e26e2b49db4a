#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

// The gun shared by the player and the enemies. For now it carries what a hit needs: the
// damage per bullet.
class RaycastWeapon : public sl::Behaviour {
    SL_COMPONENT(RaycastWeapon)
public:
    static inline RaycastWeapon* Instance = nullptr;
    float damage = 10;
    bool isFiring = false;

    void describe(sl::Describer& d) override {
        d.field("damage", damage);
        d.field("isFiring", isFiring);
    }

protected:
    void awake() override { Instance = this; }
    void onDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};

} // namespace game
