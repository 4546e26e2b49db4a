#include "engine/render/Light.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"

namespace sl {

void Light::describe(Describer& d) {
    d.field("color", color);
    d.field("intensity", intensity, {0, 8});
    d.field("ambient", ambient, {0, 1});
    d.field("fill", fill, {0, 1});
    d.field("shadows", shadows);
}

void Light::awake() { scene().system<RenderSystem>(); }

Light* Light::sun() {
    Scene* s = Scene::current();
    if (!s) return nullptr;
    for (SceneObject* root : s->roots()) {
        if (!root->activeInHierarchy()) continue;
        if (Light* l = root->getComponentInChildren<Light>(); l && l->isActiveAndEnabled()) return l;
    }
    return nullptr;
}

} // namespace sl
