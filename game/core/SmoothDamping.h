#pragma once

#include <glm/vec2.hpp>

#include <limits>

namespace game {

// Critically damped smoothing of a value toward a target. The caller keeps the velocity state
// between frames. smoothTime and dt are seconds; maxSpeed is units per second (unlimited by
// default). The result never overshoots the target.
class SmoothDamping {
public:
    static float damp(float current, float target, float& velocity, float smoothTime, float dt,
                      float maxSpeed = std::numeric_limits<float>::infinity());
    // The vector form: the speed limit applies to the length of the change, and the overshoot
    // test is made on the vector.
    static glm::vec2 damp(glm::vec2 current, glm::vec2 target, glm::vec2& velocity, float smoothTime, float dt,
                          float maxSpeed = std::numeric_limits<float>::infinity());
};

} // namespace game
