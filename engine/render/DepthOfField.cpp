/*
 * Describes the depth-of-field settings and keeps the component registered with the scene's
 * RenderSystem between enable and disable.
 */
#include "engine/render/DepthOfField.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"

namespace sl {

void DepthOfField::describe(Describer& d) {
    d.field("active", active);
    d.field("focusDistance", focusDistance, {0.001, 100000, "m"});
    d.field("focusRange", focusRange, {0.001, 100000, "m"});
    d.field("blurRadius", blurRadius, {0, 16, "px"});
}

void DepthOfField::awake() { scene().system<RenderSystem>(); }

void DepthOfField::onEnable() { scene().system<RenderSystem>().add(*this); }

void DepthOfField::onDisable() {
    // The lookup can give null, and then there is nothing to unregister from.
    if (RenderSystem* rs = scene().findSystem<RenderSystem>()) rs->remove(*this);
}

} // namespace sl
