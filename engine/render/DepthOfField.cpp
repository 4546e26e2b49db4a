#include "engine/render/DepthOfField.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"

namespace sl {

void DepthOfField::describe(Describer& d) {
    d.field("active", active);
    d.field("focusDistance", focusDistance);
    d.field("focusRange", focusRange);
    d.field("blurRadius", blurRadius);
}

void DepthOfField::awake() { scene().system<RenderSystem>(); }

DepthOfField* DepthOfField::current() {
    Scene* s = Scene::current();
    RenderSystem* rs = s ? s->findSystem<RenderSystem>() : nullptr;
    return rs ? rs->activeDepthOfField() : nullptr;
}

void DepthOfField::onEnable() { scene().system<RenderSystem>().add(*this); }

void DepthOfField::onDisable() {
    if (RenderSystem* rs = scene().findSystem<RenderSystem>()) rs->remove(*this);
}

} // namespace sl
