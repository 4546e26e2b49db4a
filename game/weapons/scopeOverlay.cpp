/*
 * Works out each frame whether the overlay should show, and touches the children only when that
 * differs from the last applied state.
 */
#include "game/weapons/scopeOverlay.h"

#include "game/weapons/ActiveWeapon.h"

#include "engine/scene/SceneObject.h"

namespace game {

void scopeOverlay::lateUpdate() {
    const ActiveWeapon* w = ActiveWeapon::Instance;
    const int shown = w && w->scoped && w->ScopeValue != 40 ? 1 : 0;
    // mShown starts at -1, which equals neither 0 nor 1, so the first pass applies a state.
    if (shown == mShown) return;
    mShown = shown;
    for (sl::Transform* ch : transform().children()) ch->object().setActive(shown == 1);
}

} // namespace game
