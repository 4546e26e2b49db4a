#include "engine/render/Sky.h"

#include "engine/scene/Scene.h"

namespace sl {

void Sky::describe(Describer& d) {
    d.field("top", top);
    d.field("horizon", horizon);
    d.field("ground", ground);
    d.field("fog", fog);
    d.field("fogColor", fogColor);
    d.field("fogDensity", fogDensity);
    d.field("fogStart", fogStart);
    d.field("fogEnd", fogEnd);
}

Sky* Sky::of(Scene& scene) {
    for (SceneObject* root : scene.roots()) {
        if (!root->activeInHierarchy()) continue;
        if (Sky* s = root->getComponentInChildren<Sky>(); s && s->isActiveAndEnabled()) return s;
    }
    return nullptr;
}

} // namespace sl
