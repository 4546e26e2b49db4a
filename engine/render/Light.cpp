#include "engine/render/Light.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"

namespace sl {

void Light::describe(Describer& d) {
    d.field("color", color);
    d.field("intensity", intensity);
    d.field("ambient", ambient);
    d.field("fill", fill);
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
