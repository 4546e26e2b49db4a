/*
 * Enabled skies join a set fetched from their scene and leave it when disabled; the lookup returns
 * the set's front entry, so a further sky changes nothing until those ahead of it leave.
 */
#include "engine/render/Sky.h"

#include "engine/scene/EnabledSet.h"
#include "engine/scene/Scene.h"

namespace sl {

void Sky::describe(Describer& d) {
    d.field("top", top);
    d.field("horizon", horizon);
    d.field("ground", ground);
    d.field("fog", fog);
    d.field("fogColor", fogColor);
    d.field("fogDensity", fogDensity, {0, 10, "1/m"});
    d.field("fogStart", fogStart, {0, 1000000, "m"});
    d.field("fogEnd", fogEnd, {0, 1000000, "m"});
}

void Sky::awake() { scene().system<EnabledSet<Sky, true>>(); }
void Sky::onEnable() { scene().system<EnabledSet<Sky, true>>().add(*this, mSetSlot); }
void Sky::onDisable() {
    // The set may be absent here, so it is looked up and tested.
    if (auto* set = scene().findSystem<EnabledSet<Sky, true>>()) set->remove(mSetSlot);
}

Sky* Sky::of(const Scene& scene) {
    const auto* set = scene.findSystem<EnabledSet<Sky, true>>();
    return set && set->size() ? set->items().front() : nullptr;
}

} // namespace sl
