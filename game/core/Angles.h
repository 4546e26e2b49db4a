#pragma once

namespace game {

// Angle helpers, degrees.
class Angles {
public:
    // a wrapped into [0, 360).
    static float wrap360(float a);
    // The shortest signed turn from `from` to `to`: (to - from) wrapped into [0, 360), minus 360
    // when above 180, so the result is in (-180, 180].
    static float delta(float from, float to);
    // Yaw in degrees of a direction on the ground plane (x right, z forward): atan2(x, z).
    static float yawOf(float x, float z);
};

} // namespace game
