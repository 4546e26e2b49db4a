#include "engine/render/Sky.h"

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

Sky* Sky::of(Scene& scene) {
    for (SceneObject* root : scene.roots()) {
        if (!root->activeInHierarchy()) continue;
        if (Sky* s = root->getComponentInChildren<Sky>(); s && s->isActiveAndEnabled()) return s;
    }
    return nullptr;
}

} // namespace sl
