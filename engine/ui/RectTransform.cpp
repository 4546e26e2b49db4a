/*
 * Works out UI rectangles on demand; no layout is stored here, so a changed field shows in the
 * next query. frame() gathers the RectTransforms from the element up to its root canvas, then lays
 * them out from the top down, each inside the frame of the one before. The rectangle and position
 * queries read that frame, and the setters add the difference between the wanted and the current
 * result to sizeDelta or anchoredPosition.
 */
#include "engine/ui/RectTransform.h"

#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

#include <cmath>
#include <vector>

namespace sl {

void RectTransform::describe(Describer& d) {
    d.field("anchorMin", anchorMin, {0, 1});
    d.field("anchorMax", anchorMax, {0, 1});
    d.field("pivot", pivot, {-10, 10});
    d.field("anchoredPosition", anchoredPosition, {-100000, 100000, "px"});
    d.field("sizeDelta", sizeDelta, {-100000, 100000, "px"});
}

UiFrame RectTransform::layoutIn(const UiFrame& parent) const {
    // A canvas nested inside another is not the root, so it is laid out like an ordinary element.
    if (Canvas* c = object().getComponent<Canvas>(); c && Canvas::rootOf(object()) == c) return parent;
    return layoutRect(parent);
}

UiFrame RectTransform::layoutRect(const UiFrame& parent) const {
    const glm::vec2 pPos(parent.rect.x, parent.rect.y), pSize(parent.rect.z, parent.rect.w);
    const glm::vec2 aMin = pPos + pSize * anchorMin, aMax = pPos + pSize * anchorMax;
    const glm::vec2 sz = (aMax - aMin) + sizeDelta;
    // In an 800 x 600 parent at (0, 0), anchors and pivot of 0.5, anchoredPosition (100, 0) and
    // sizeDelta (200, 50) put the pivot at (500, 300) and the rectangle at (400, 275).
    const glm::vec2 pivotPos = aMin + (aMax - aMin) * pivot + anchoredPosition;
    UiFrame f;
    f.rect = glm::vec4(pivotPos - sz * pivot, sz);
    glm::vec2 s(transform().localScale());
    if (!std::isfinite(s.x) || !std::isfinite(s.y)) s = glm::vec2(1.0f);
    // The user scale goes to direct children of the root canvas alone; deeper elements get it
    // through parent.scale, so it is not applied twice.
    if (const Transform* p = transform().parent())
        if (const Canvas* c = p->object().getComponent<Canvas>(); c && c->userScaled && Canvas::rootOf(p->object()) == c)
            s *= Canvas::userScale();
    // Own scale about the pivot, then the parent's mapping.
    f.scale = parent.scale * s;
    // This offset keeps the pivot still: in an unscaled parent, a pivot at 500 with scale 2 gives
    // offset -500, and 500 * 2 - 500 is 500 again.
    f.offset = parent.scale * (pivotPos - pivotPos * s) + parent.offset;
    // Non-finite fields (bad data) collapse the element to an empty rectangle at the parent's corner.
    const glm::vec4 c = f.canvasRect();
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z) || !std::isfinite(c.w)) {
        f = parent;
        f.rect = glm::vec4(parent.rect.x, parent.rect.y, 0, 0);
    }
    return f;
}

UiFrame RectTransform::rootFrame(const SceneObject& o) {
    UiFrame f;
    if (Canvas* c = Canvas::rootOf(o)) f.rect = glm::vec4(0, 0, c->size());
    else f.rect = glm::vec4(0, 0, Input::screenSize());
    return f;
}

UiFrame RectTransform::frame() const {
    std::vector<const RectTransform*> chain;
    const Canvas* root = Canvas::rootOf(object());
    for (const Transform* t = &transform(); t; t = t->parent()) {
        // Objects without a RectTransform are skipped, so their children are laid out in the next
        // rectangle above.
        if (const RectTransform* r = t->object().getComponent<RectTransform>()) chain.push_back(r);
        if (root && t->object().getComponent<Canvas>() == root) break;
    }
    UiFrame f = rootFrame(object());
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) f = (*it)->layoutIn(f);
    return f;
}

float RectTransform::scaleFactor() const {
    const Canvas* c = Canvas::rootOf(object());
    return c ? c->scaleFactor() : 1.0f;
}

glm::vec4 RectTransform::canvasRect() const { return frame().canvasRect(); }

glm::vec4 RectTransform::screenRect() const { return canvasRect() * scaleFactor(); }

glm::vec2 RectTransform::size() const {
    const UiFrame f = frame();
    return {f.rect.z, f.rect.w};
}

void RectTransform::setSize(glm::vec2 s) {
    if (!std::isfinite(s.x) || !std::isfinite(s.y)) return;
    // The size is the anchors' span plus sizeDelta, so adding the shortfall is exact: span 300,
    // sizeDelta 0 and a wanted 250 give -50.
    sizeDelta += s - size();
}

glm::vec3 RectTransform::position() const {
    const UiFrame f = frame();
    const glm::vec2 local = glm::vec2(f.rect.x, f.rect.y) + glm::vec2(f.rect.z, f.rect.w) * pivot;
    // Built from the unnormalised frame, because canvasRect() moves the corner when a negative
    // scale mirrors the element.
    return glm::vec3((local * f.scale + f.offset) * scaleFactor(), 0.0f);
}

void RectTransform::setPosition(const glm::vec3& screen) {
    if (!std::isfinite(screen.x) || !std::isfinite(screen.y)) return;
    const glm::vec3 now = position();
    // Moving anchoredPosition by d moves the pivot by d times the parent's canvas scale.
    UiFrame parent = rootFrame(object());
    {
        std::vector<const RectTransform*> chain;
        const Canvas* root = Canvas::rootOf(object());
        // The walk starts at the parent, since the element's own scale acts about its pivot and
        // does not change how far the pivot moves.
        for (const Transform* t = transform().parent(); t; t = t->parent()) {
            if (root && t->object().getComponent<Canvas>() == root) {
                if (const RectTransform* r = t->object().getComponent<RectTransform>()) chain.push_back(r);
                break;
            }
            if (const RectTransform* r = t->object().getComponent<RectTransform>()) chain.push_back(r);
        }
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) parent = (*it)->layoutIn(parent);
    }
    const glm::vec2 perUnit = parent.scale * scaleFactor();
    // Under a parent scaled to zero no offset can move the pivot, and the division below would not
    // be finite.
    if (perUnit.x == 0 || perUnit.y == 0) return;
    anchoredPosition += (glm::vec2(screen) - glm::vec2(now)) / perUnit;
}

bool RectTransform::containsScreenPoint(glm::vec2 p) const {
    const glm::vec4 r = screenRect();
    // The right and top edges are excluded, so a point on the border of two touching rectangles
    // lies in one of them.
    return p.x >= r.x && p.y >= r.y && p.x < r.x + r.z && p.y < r.y + r.w;
}

} // namespace sl
