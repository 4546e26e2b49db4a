/*
 * Registers the volume with the scene's RenderSystem on enable, removes it on disable, and
 * describes saturation as a field ranging from 0 to 1.
 */
#include "engine/render/ColorAdjustments.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"

namespace sl {

void ColorAdjustments::describe(Describer& d) { d.field("saturation", saturation, {0, 1}); }

void ColorAdjustments::awake() { scene().system<RenderSystem>(); }

void ColorAdjustments::onEnable() { scene().system<RenderSystem>().add(*this); }

void ColorAdjustments::onDisable() {
    if (RenderSystem* rs = scene().findSystem<RenderSystem>()) rs->remove(*this);
}

} // namespace sl
