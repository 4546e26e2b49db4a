/*
 * Polls a Health each frame, writes it on the label when the rounded number changes, and lays the
 * plate down at zero until StandUp restores both.
 */
#include "game/weapons/RangeTarget.h"

#include "game/weapons/Health.h"

#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

void RangeTarget::describe(sl::Describer& d) {
    d.field("health", health);
    d.field("plate", plate);
    d.field("label", label);
    d.field("resetDelay", resetDelay, {0, 3600, "s"});
    d.field("down", down);
    d.op("StandUp", [this] { StandUp(); });
}

void RangeTarget::update() {
    const Health* h = health.get();
    // Before its start the health may still hold its initial 0, which would knock the target over.
    if (!h || !h->started()) return;
    // Rounded up, so 0.4 shows as 1 and "DOWN" appears only at zero.
    const int shown = int(std::ceil(std::max(h->currentHealth, 0.0f)));
    if (shown != mShown)
        if (sl::TextMesh* t = label.get()) t->text = shown > 0 ? std::to_string(shown) : "DOWN";
    mShown = shown;
    // While down, no second StandUp is scheduled.
    if (shown > 0 || down) return;
    down = true;
    if (sl::SceneObject* p = plate.get()) p->transform().setLocalEulerAngles({80, 0, 0});
    invoke([this] { StandUp(); }, resetDelay);
}

void RangeTarget::StandUp() {
    if (Health* h = health.get()) h->currentHealth = h->maxHealth;
    if (sl::SceneObject* p = plate.get()) p->transform().setLocalEulerAngles({0, 0, 0});
    down = false;
}

} // namespace game
