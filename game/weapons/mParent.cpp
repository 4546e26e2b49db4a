/*
 * A mode is a one-time request: update() applies it to the constraint, then falls back to Idle,
 * leaving the weights alone until the next request.
 */
#include "game/weapons/mParent.h"

#include "engine/anim/MultiParentConstraint.h"

namespace game {

void mParent::describe(sl::Describer& d) {
    d.field("mParentCon", mParentCon);
    d.field("m_Mode", m_Mode, {0, 3});
    d.op("hand", [this] { hand(); });
    d.op("back", [this] { back(); });
}

void mParent::update() {
    if (m_Mode == Idle) return;
    // Modes 1 to 3 select sources 0 to 2, so Hand (2) sets the weights 0, 1, 0.
    if (sl::SceneObject* o = mParentCon.get())
        if (auto* c = o->getComponent<sl::MultiParentConstraint>())
            for (int source = 0; source < 3; ++source) c->setSourceWeight(source, source == m_Mode - 1 ? 1.0f : 0.0f);
    m_Mode = Idle;
}

} // namespace game
