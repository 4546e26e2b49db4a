#pragma once

#include "engine/scene/Component.h"

namespace sl {

// Emits camera shakes. An impulse with velocity v displaces every listening camera by
//   v * amplitudeGain * (1 - t / duration)^2 * cos(2 pi * frequency * t)
// at t seconds of scaled time after it was emitted (metres), and nothing from t >= duration
// on. Several impulses add up. With the default gain a unit velocity pushes the view 10 cm.
class ImpulseSource : public Component {
    SL_COMPONENT(ImpulseSource)
public:
    glm::vec3 defaultVelocity{0.0f, -1.0f, 0.0f};
    float amplitudeGain = 0.1f;
    float frequency = 15.0f; // Hz
    float duration = 0.25f;  // seconds, > 0

    void describe(Describer& d) override;
    // Non-finite velocities are rejected with a log line.
    void generateImpulse(const glm::vec3& velocity);
    void generateImpulse() { generateImpulse(defaultVelocity); }
};

} // namespace sl
