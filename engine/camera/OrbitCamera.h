#pragma once

#include "engine/camera/VirtualCamera.h"

#include <string>

namespace sl {

enum class OrbitBinding : int { World = 0, FollowYaw = 1 };

// A third-person camera on three orbits round its follow target. xAxisValue is the heading in
// degrees (0 = behind the target looking along world +z, positive turns the view right; wraps
// into [-180, 180)); yAxisValue runs 0..1 (clamped) from the bottom orbit through the middle
// (0.5) to the top one; each orbit is (height above the target, radius), and the camera
// interpolates linearly between neighbouring orbits. With binding FollowYaw the heading is
// relative to the target's own yaw. It looks at lookAt (or at follow). Game code may add to the
// axis values at any time; the camera wraps and clamps them when it updates. With axis names
// set it also reads the CameraAxisProvider: x += value * xAxisSpeed * dt,
// y -= value * yAxisSpeed * dt.
class OrbitCamera : public VirtualCamera {
    SL_COMPONENT(OrbitCamera)
public:
    float xAxisValue = 0.0f;
    float yAxisValue = 0.5f;
    glm::vec2 topRig{4.5f, 1.75f};    // height, radius (metres)
    glm::vec2 middleRig{2.5f, 3.0f};
    glm::vec2 bottomRig{0.4f, 1.3f};
    int bindingMode = static_cast<int>(OrbitBinding::World);
    std::string xAxisName;
    std::string yAxisName;
    float xAxisSpeed = 300.0f; // degrees per second per axis unit
    float yAxisSpeed = 2.0f;   // per second per axis unit

    void describe(Describer& d) override;
    // Reads the axes, wraps x and clamps y (non-finite values reset with a log line).
    void stepAxes(float dt);
    // Height and radius at a vertical axis value.
    glm::vec2 orbitAt(float y) const;

protected:
    CameraState computeState(float dt) override;
};

// Wraps an angle in degrees into [-180, 180).
float wrapDegrees(float a);

} // namespace sl
