#pragma once

#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

namespace sl {

// The root of a tree of UI elements drawn over the screen. The canvas is laid out in canvas
// units: its size is the screen size divided by scaleFactor(), where the scale follows the
// screen from the reference resolution, matching width and height by matchWidthOrHeight
// (0 = width only, 1 = height only, 0.5 = the geometric middle of the two):
//   scale = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), match).
// A disabled canvas hides its whole tree and takes no pointers. A canvas below another canvas
// is laid out as an ordinary element of the outer one.
class Canvas : public Component {
    SL_COMPONENT(Canvas)
public:
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f; // 0..1
    int sortingOrder = 0;            // higher canvases draw above and take pointers first
    // The player's HUD scale setting applies to this canvas (the in-level HUD, not the menus):
    // each element directly under it is scaled about its own pivot, so controls grow or shrink
    // where they stand.
    bool userScaled = false;

    // The HUD scale setting, 0.5..2 (1 = as laid out).
    static void setUserScale(float scale);
    static float userScale();

    void describe(Describer& d) override;

    // Screen pixels per canvas unit (> 0), from Input::screenSize().
    float scaleFactor() const;
    // The canvas size in canvas units.
    glm::vec2 size() const;
    // The nearest canvas on this object or above it (enabled or not), or nullptr.
    static Canvas* of(const SceneObject& o);
    // The outermost canvas above or on this object, or nullptr.
    static Canvas* rootOf(const SceneObject& o);

protected:
    void awake() override;
};

} // namespace sl
