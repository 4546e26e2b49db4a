/*
 * Keeps a scene's enabled lights in a shared set and picks the sun from it. awake() asks for the
 * set, and enabling and disabling then move the light in and out by its mSetSlot.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/EnabledSet.h"
#include "engine/scene/Scene.h"

namespace sl {

void Light::describe(Describer& d) {
    d.field("color", color);
    d.field("intensity", intensity, {0, 8});
    d.field("ambient", ambient, {0, 1});
    d.field("fill", fill, {0, 1});
    d.field("shadows", shadows);
}

void Light::awake() {
    scene().system<RenderSystem>();
    scene().system<EnabledSet<Light, true>>();
}
void Light::onEnable() { scene().system<EnabledSet<Light, true>>().add(*this, mSetSlot); }
void Light::onDisable() {
    if (auto* set = scene().findSystem<EnabledSet<Light, true>>()) set->remove(mSetSlot);
}

Light* Light::sunOf(const Scene& scene) {
    const auto* set = scene.findSystem<EnabledSet<Light, true>>();
    // An absent set and an empty one both give nullptr.
    return set && set->size() ? set->items().front() : nullptr;
}

} // namespace sl
