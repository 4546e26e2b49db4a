#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/vec3.hpp>

namespace game {

// The player's weapon manager. Until guns arrive the player is always bare-handed: `melee`
// stays set, Fist() and DropWeapon() have nothing to put away.
class ActiveWeapon : public sl::Behaviour {
    SL_COMPONENT(ActiveWeapon)
public:
    static inline ActiveWeapon* Instance = nullptr;

    // Standing third-person camera offset that uncrouching restores.
    glm::vec3 tpscamoffset{0.0f};
    // True while the player holds no gun.
    bool melee = true;
    // The HUD hit marker, handed to the player's guns when they are made.
    sl::Handle<sl::SceneObject> HitMarker;

    void describe(sl::Describer& d) override;
    void Fist();
    void DropWeapon();

protected:
    void awake() override;
    void onDestroy() override;
};

} // namespace game
