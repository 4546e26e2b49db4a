/*
 * Works out after each frame's updates where the goal lies relative to the player and places an
 * arrow on the map's edge when it is out of view. The offset to the goal is split into right and
 * forward parts, and these decide visibility, position and picture alike. `showing` and `bearing`
 * are outputs, written afresh here.
 */
#include "game/flow/MinimapGoalArrow.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

void MinimapGoalArrow::describe(sl::Describer& d) {
    d.field("goal", goal);
    d.field("player", player);
    d.field("mapCamera", mapCamera);
    d.field("edge", edge, {0, 4096, "px"});
    d.field("showing", showing);
    d.field("bearing", bearing, {-180, 180, "deg"});
}

void MinimapGoalArrow::lateUpdate() {
    sl::SceneObject* g = goal.get();
    sl::SceneObject* p = player.get();
    sl::Camera* cam = mapCamera.get();
    if (!mRect.get()) mRect = object().getComponent<sl::RectTransform>();
    sl::RectTransform* rect = mRect.get();
    // The arrow's picture is a child, so that hiding it never stops this behaviour.
    sl::SceneObject* picture = transform().childCount() > 0 ? &transform().child(0)->object() : nullptr;
    if (!g || !p || !cam || !rect) {
        showing = false;
        if (picture) picture->setActive(false);
        return;
    }
    const glm::vec3 rel = g->transform().position() - p->transform().position();
    glm::vec3 fwd = p->transform().forward();
    fwd.y = 0;
    // Looking straight up or down leaves almost nothing after flattening, and normalizing that
    // would give NaN, so world +z stands in.
    if (glm::length(fwd) < 1e-4f) fwd = {0, 0, 1};
    fwd = glm::normalize(fwd);
    const glm::vec3 right{fwd.z, 0, -fwd.x};
    const float x = glm::dot(rel, right), y = glm::dot(rel, fwd);
    const float height = std::max(cam->transform().position().y - p->transform().position().y, 1.0f);
    // Half the width of ground seen from that height: 50 units up with a 60 degree field of view
    // reaches about 28.9 units each way.
    const float reach = height * std::tan(glm::radians(std::clamp(cam->fieldOfView, 1.0f, 179.0f)) * 0.5f);
    showing = std::max(std::fabs(x), std::fabs(y)) > reach;
    bearing = glm::degrees(std::atan2(x, y));
    if (picture) picture->setActive(showing);
    if (!showing || !picture) return;
    // On the square map's edge, along the goal's direction.
    const float scale = edge / std::max(std::fabs(x), std::fabs(y));
    // The larger component lands exactly on the edge: x 200, y 100 with edge 86 gives a scale of
    // 0.43 and the point (86, 43).
    rect->anchoredPosition = {x * scale, y * scale};
    // One of eight arrows drawn turned already, counter-clockwise from up.
    const int octant = ((int(std::lround(-bearing / 45.0f)) % 8) + 8) % 8;
    // A bearing of 90 rounds to -2, wraps to 6 and picks "arrow_270"; the sprite is touched only
    // when the octant changes.
    if (octant == mOctant) return;
    mOctant = octant;
    if (sl::Image* img = picture->getComponent<sl::Image>())
        img->sprite = octant == 0 ? "arrow" : "arrow_" + std::to_string(octant * 45);
}

} // namespace game
