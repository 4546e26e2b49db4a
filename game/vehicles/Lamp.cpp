/*
 * On each late update, copies the lamp's colour, scaled by its intensity, to the mesh as an unlit
 * colour with alpha unchanged.
 */
#include "game/vehicles/Lamp.h"

#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace game {

void Lamp::describe(sl::Describer& d) {
    d.field("color", color);
    d.field("intensity", intensity, {0, 8});
}

float Lamp::brightness() const {
    const float i = std::isfinite(intensity) ? std::clamp(intensity, 0.0f, 8.0f) : 0.0f;
    // 0 gives 0.25, 1 gives 0.625, and 2 reaches the cap of 1.
    return std::min(1.0f, 0.25f + 0.375f * i);
}

void Lamp::lateUpdate() {
    auto* mr = object().getComponent<sl::MeshRenderer>();
    if (!mr) return;
    const float b = brightness();
    mr->color.rgba = glm::vec4(glm::vec3(color.rgba) * b, color.rgba.w);
    mr->unlit = true;
}

} // namespace game
