/*
 * Works out how many screen pixels a canvas unit covers and finds canvases up the parent chain.
 * The screen size is read on each call, so a resize needs no notice here. The user scale is a
 * single value shared by every canvas and is not part of scaleFactor().
 */
#include "engine/ui/Canvas.h"

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

namespace sl {

void Canvas::describe(Describer& d) {
    d.field("referenceResolution", referenceResolution, {1, 100000, "px"});
    d.field("matchWidthOrHeight", matchWidthOrHeight, {0, 1});
    d.field("sortingOrder", sortingOrder, {-32768, 32767});
    d.field("userScaled", userScaled);
}

void Canvas::awake() { scene().system<UISystem>().addCanvas(*this); }

float Canvas::scaleFactor() const {
    const glm::vec2 screen = Input::screenSize();
    const glm::vec2 ref = referenceResolution;
    if (!(ref.x > 0) || !(ref.y > 0) || !std::isfinite(ref.x) || !std::isfinite(ref.y)) return 1.0f;
    const float m = std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.5f;
    // Mixing in log space makes doubling and halving weigh the same. A 2560x720 screen with a
    // 1280x720 reference gives lw = 1 and lh = 0, so a match of 0.5 yields 2^0.5, about 1.41.
    const float lw = std::log2(screen.x / ref.x), lh = std::log2(screen.y / ref.y);
    return std::exp2(lw + (lh - lw) * m);
}

namespace {
float gUserScale = 1.0f;
}

void Canvas::setUserScale(float scale) { gUserScale = std::isfinite(scale) ? std::clamp(scale, 0.5f, 2.0f) : 1.0f; }
float Canvas::userScale() { return gUserScale; }

glm::vec2 Canvas::size() const { return Input::screenSize() / scaleFactor(); }

Canvas* Canvas::of(const SceneObject& o) { return o.getComponentInParent<Canvas>(); }

Canvas* Canvas::rootOf(const SceneObject& o) {
    Canvas* found = nullptr;
    // The walk goes on to the root and overwrites each find, so the outermost canvas is the one
    // left.
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (Canvas* c = t->object().getComponent<Canvas>()) found = c;
    return found;
}

} // namespace sl
