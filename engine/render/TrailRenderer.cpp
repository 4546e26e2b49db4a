/*
 * Records an object's path as timed points, oldest first, from which a ribbon can be drawn.
 * Enabling and disabling move the trail in and out of the render system's list.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace sl {

void TrailRenderer::describe(Describer& d) {
    d.field("time", time, {0, 60, "s"});
    d.field("startWidth", startWidth, {0, 100, "m"});
    d.field("endWidth", endWidth, {0, 100, "m"});
    d.field("startColor", startColor);
    d.field("endColor", endColor);
    d.field("minVertexDistance", minVertexDistance, {0.001, 1000, "m"});
    d.field("emitting", emitting);
    d.op("Clear", [this] { clear(); });
}

void TrailRenderer::awake() { scene().system<RenderSystem>(); }

void TrailRenderer::sample(float now) {
    const float life = time > 0 ? time : 0.0f;
    // Runs before the emitting test, so a trail that stopped emitting still fades away.
    mPoints.erase(std::remove_if(mPoints.begin(), mPoints.end(), [&](const Point& p) { return now - p.time > life; }),
                  mPoints.end());
    if (!emitting) return;
    const glm::vec3 p = transform().position();
    // One NaN or infinite coordinate spoils the sum, so a single test covers all three.
    if (!std::isfinite(p.x + p.y + p.z)) return;
    if (mPoints.empty() || glm::distance(mPoints.back().position, p) >= minVertexDistance) {
        mPoints.push_back({p, now});
    } else {
        // Only the position changes; the point keeps its first time, so it still expires and a
        // fresh one then takes its place.
        mPoints.back().position = p; // the head follows the object between recorded points
    }
}

void TrailRenderer::onEnable() { scene().system<RenderSystem>().add(*this); }

void TrailRenderer::onDisable() {
    if (RenderSystem* rs = scene().findSystem<RenderSystem>()) rs->remove(*this);
}

} // namespace sl
