/*
 * Collects the crown renderers once in start(), then in lateUpdate() tests each as a sphere
 * against the line from the camera to its target. fade() switches a crown between its own look and
 * the see-through one, keeping the original values in its Crown entry.
 */
#include "game/player/FoliageFade.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace game {

void FoliageFade::describe(sl::Describer& d) {
    d.field("lookAt", lookAt);
    d.field("margin", margin, {0, 10, "m"});
    d.field("alpha", alpha, {0, 1});
}

int FoliageFade::faded() const {
    return int(std::count_if(mCrowns.begin(), mCrowns.end(), [](const Crown& c) { return c.faded; }));
}

void FoliageFade::start() {
    // Walks the whole scene with an explicit stack instead of recursion. Trees created later are
    // not picked up.
    std::vector<sl::SceneObject*> stack(scene().roots().begin(), scene().roots().end());
    while (!stack.empty()) {
        sl::SceneObject* o = stack.back();
        stack.pop_back();
        for (sl::Transform* ch : o->transform().children()) stack.push_back(&ch->object());
        if (!o->compareTag("Tree") || !o->transform().parent()) continue;
        // The leaves are the trunk's round siblings (a ball, or a model's "Crown").
        for (sl::Transform* sib : o->transform().parent()->children()) {
            sl::MeshRenderer* r = sib->object().getComponent<sl::MeshRenderer>();
            if (!r || &sib->object() == o || (r->model.empty() ? r->mesh != "sphere" : r->mesh != "Crown")) continue;
            Crown c;
            c.renderer = r;
            mCrowns.push_back(c);
        }
    }
}

void FoliageFade::fade(Crown& c, bool on) {
    sl::MeshRenderer* r = c.renderer.get();
    // The early return protects the saved look: a second fade-in would store the already faded
    // opacity as the original.
    if (!r || on == c.faded) return;
    if (on) {
        c.opacity = r->color.rgba.w;
        c.transparent = r->transparent;
        // Scales the crown's own opacity, so 0.8 with an alpha of 0.25 is drawn at 0.2. A changed
        // alpha reaches a faded crown only at its next fade.
        r->color.rgba.w = std::clamp(std::isfinite(alpha) ? alpha : 0.25f, 0.0f, 1.0f) * c.opacity;
        r->transparent = true;
    } else {
        r->color.rgba.w = c.opacity;
        r->transparent = c.transparent;
    }
    c.faded = on;
}

void FoliageFade::lateUpdate() {
    const sl::Camera* cam = sl::Camera::main(scene());
    if (!cam) return;
    const glm::vec3 eye = cam->transform().position();
    const sl::SceneObject* target = lookAt.get();
    // Without a target the line shrinks to the camera's position, and only crowns around the
    // camera fade.
    const glm::vec3 to = target ? target->transform().position() : eye;
    const float m = std::isfinite(margin) ? std::max(0.0f, margin) : 0.0f;
    for (Crown& c : mCrowns) {
        sl::MeshRenderer* r = c.renderer.get();
        if (!r) continue;
        const sl::Transform& t = r->transform();
        const glm::vec3 s = t.lossyScale();
        // Takes the mesh as one unit across and uses its largest axis: a scale of (3, 2, 3) gives
        // 1.5, or 2.1 with a margin of 0.6.
        const float radius = 0.5f * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}) + m;
        const glm::vec3 centre = t.position();
        // The nearest point to the crown's centre on the segment from the camera to its target.
        const glm::vec3 seg = to - eye;
        const float len2 = glm::dot(seg, seg);
        // The clamp keeps the point between camera and target. With the target 5 m away and a
        // crown 8 m straight ahead, 1.6 becomes 1, so the crown is measured from the target and
        // stays solid unless its radius reaches that far.
        const float k = len2 > 1e-8f ? std::clamp(glm::dot(centre - eye, seg) / len2, 0.0f, 1.0f) : 0.0f;
        const glm::vec3 nearest = eye + seg * k;
        const glm::vec3 d = nearest - centre;
        fade(c, glm::dot(d, d) < radius * radius);
    }
}

} // namespace game
