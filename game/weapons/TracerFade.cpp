/*
 * Records when the object last changed position and destroys it once either time limit is
 * exceeded.
 */
#include "game/weapons/TracerFade.h"

#include "engine/scene/Scene.h"

namespace game {

void TracerFade::describe(sl::Describer& d) {
    d.field("fadeTime", fadeTime, {0, 60, "s"});
    d.field("maxLifetime", maxLifetime, {0, 60, "s"});
}

void TracerFade::start() {
    mLastPosition = transform().position();
    mLastMove = mBorn = scene().time().time();
}

void TracerFade::update() {
    const float now = scene().time().time();
    const glm::vec3 p = transform().position();
    if (p != mLastPosition) {
        mLastPosition = p;
        mLastMove = now;
    }
    if (object().destroyed()) return;
    // With the defaults, a tracer that stops at 1.0 s goes on the first frame after 1.2 s.
    if (now - mLastMove > fadeTime || now - mBorn > maxLifetime) scene().destroy(object());
}

} // namespace game
