#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>

namespace sl {

class Component;

// One thing to draw of the UI, in draw order (later items on top). Everything is resolved:
// rect in screen pixels (x, y, w, h; origin bottom left), colour with the canvas groups' alpha
// multiplied in, font size in screen pixels.
struct UiDrawItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    glm::vec4 rect{0.0f};
    glm::vec4 color{1.0f};
    // Image
    std::string sprite;       // texture name, "" = plain colour
    float fillAmount = 1.0f;  // 0..1
    int fillMethod = 0;       // FillMethod
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Images: turned by `angle` degrees counter-clockwise about `pivot` (screen pixels), from the
    // rotation of the element's own transform about the screen axis (dials, needles).
    float angle = 0.0f;
    glm::vec2 pivot{0.0f};
    // Text
    std::string text;
    float fontSize = 0.0f;
    int alignment = 1;        // TextAlignment
    bool shrinkToFit = false; // a line wider than rect is drawn smaller to fit its width
    const Component* source = nullptr; // valid until the scene changes
};

} // namespace sl
