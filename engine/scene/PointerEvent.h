#pragma once

#include <glm/vec2.hpp>

namespace sl {

// A pointer event routed by the UI toolkit. Positions are screen pixels, origin bottom left
// (x right, y up).
struct PointerEvent {
    int pointerId = 0;       // touches 0.., the mouse -1
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};   // movement since the last event of this pointer
    glm::vec2 pressPosition{0.0f};
};

} // namespace sl
