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

} // namespace sl
