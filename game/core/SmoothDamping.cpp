/*
 * Moves a value toward its target like a critically damped spring, in a scalar and a vector form
 * with the same steps. Each call limits the distance to cover, advances the spring by dt and
 * leaves the new velocity in v, so the caller must hand the same v back next time.
 */
#include "game/core/SmoothDamping.h"

#include <algorithm>
#include <cmath>

namespace game {

float SmoothDamping::damp(float c, float t, float& v, float smoothTime, float dt, float maxSpeed) {
    // Keeps the division below finite when smoothTime is zero or negative.
    const float T = std::max(0.0001f, smoothTime);
    const float w = 2.0f / T;
    const float x = w * dt;
    // Approximates exp(-x) without calling it: x = 1 gives 1 / 2.715 = 0.368.
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = c - t;
    const float maxChange = maxSpeed * T;
    change = std::clamp(change, -maxChange, maxChange);
    const float tPrime = c - change;
    const float temp = (v + w * change) * dt;
    v = (v - w * temp) * k;
    float result = tPrime + (change + temp) * k;
    if ((t - c > 0.0f) == (result > t)) {
        result = t;
        v = 0.0f;
    }
    return result;
}

glm::vec2 SmoothDamping::damp(glm::vec2 c, glm::vec2 t, glm::vec2& v, float smoothTime, float dt, float maxSpeed) {
    const float T = std::max(0.0001f, smoothTime);
    const float w = 2.0f / T;
    const float x = w * dt;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    glm::vec2 change = c - t;
    const float maxChange = maxSpeed * T;
    const float len2 = change.x * change.x + change.y * change.y;
    // The length is above zero whenever this divides, since its square exceeds another square.
    if (std::isfinite(maxChange) && len2 > maxChange * maxChange) change = change / std::sqrt(len2) * maxChange;
    const glm::vec2 tPrime = c - change;
    const glm::vec2 temp = (v + w * change) * dt;
    v = (v - w * temp) * k;
    glm::vec2 result = tPrime + (change + temp) * k;
    const glm::vec2 toTarget = t - c;
    const glm::vec2 past = result - t;
    // A positive dot product means the result lies beyond the target, seen from the start.
    if (toTarget.x * past.x + toTarget.y * past.y > 0.0f) {
        result = t;
        v = glm::vec2(0.0f);
    }
    return result;
}

} // namespace game
