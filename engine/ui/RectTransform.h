#pragma once

#include "engine/scene/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace sl {

class Canvas;

// Where a laid-out rectangle sits: rect is in the element's own local units (x, y, w, h,
// origin bottom left); a local point q is at canvas point q * scale + offset.
struct UiFrame {
    glm::vec4 rect{0.0f};
    glm::vec2 scale{1.0f};
    glm::vec2 offset{0.0f};
    // Normalised so that width and height are not negative (a negative scale mirrors).
    glm::vec4 canvasRect() const {
        glm::vec4 r{rect.x * scale.x + offset.x, rect.y * scale.y + offset.y, rect.z * scale.x, rect.w * scale.y};
        if (r.z < 0) r.x += r.z, r.z = -r.z;
        if (r.w < 0) r.y += r.w, r.w = -r.w;
        return r;
    }
};

// The rectangle of a UI element, laid out inside the rectangle of the nearest RectTransform
// above it (or the canvas). Units are canvas units (see Canvas). The anchors are fractions of
// the parent rectangle (anchorMin = anchorMax pins a point; apart they stretch); sizeDelta is
// the size beyond the anchors' span; anchoredPosition places the pivot relative to the anchor
// point that the pivot selects; pivot is a fraction of this rectangle. The object's local scale
// (x, y) scales the rectangle and its children about the pivot. The rectangle of the object
// that carries the Canvas is the whole canvas whatever these fields say.
class RectTransform : public Component {
    SL_COMPONENT(RectTransform)
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    void describe(Describer& d) override;

    // x, y, w, h in screen pixels, origin bottom left.
    glm::vec4 screenRect() const;
    // x, y, w, h in canvas units.
    glm::vec4 canvasRect() const;
    // Width and height of the rectangle in its own units (before scale).
    glm::vec2 size() const;
    float width() const { return size().x; }
    float height() const { return size().y; }
    // Sets sizeDelta so that the rectangle has this size (own units) with the current anchors.
    void setSize(glm::vec2 s);
    // The pivot in screen pixels (z 0).
    glm::vec3 position() const;
    // Moves the element (through anchoredPosition) so that its pivot is at this screen point.
    void setPosition(const glm::vec3& screen);
    bool containsScreenPoint(glm::vec2 p) const;

    // Layout of this element inside a parent frame (the canvas object keeps the parent's).
    UiFrame layoutIn(const UiFrame& parent) const;
    // The same without the canvas test, for walks that know the object is not a canvas root.
    UiFrame layoutRect(const UiFrame& parent) const;
    // This element's frame, walking up to the canvas.
    UiFrame frame() const;
    // Screen pixels per canvas unit of this element's canvas (1 without a canvas).
    float scaleFactor() const;
    // The frame of the whole canvas an object is drawn on (the screen without a canvas).
    static UiFrame rootFrame(const SceneObject& o);
};

} // namespace sl
