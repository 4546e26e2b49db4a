#pragma once

#include <glm/vec2.hpp>

namespace sl {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen in this frame. Screen pixels, origin bottom left, y up.
struct Touch {
    int fingerId = 0;              // the pointer id given by the feeder (>= 0)
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f}; // movement since the last frame (0 in the frame it began)
    TouchPhase phase = TouchPhase::Began;
};

} // namespace sl
