/*
 * Places a camera on an orbit round its follow target from a heading and a height value. Each
 * update first steps and limits the two axes, then turns them into a position and aims at the
 * target. The resulting pose is also written to the camera's own transform.
 */
#include "engine/camera/OrbitCamera.h"

#include "engine/camera/CameraAxisProvider.h"
#include "engine/scene/Log.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace sl {

float wrapDegrees(float a) {
    if (!std::isfinite(a)) return 0.0f;
    // Shifting by 180 makes the remainder start at the lower bound: 190 gives 370, then 10, then
    // -170. fmod keeps the sign, so -190 gives -10, which needs the extra turn to end at 170.
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0) a += 360.0f;
    return a - 180.0f;
}

void OrbitCamera::describe(Describer& d) {
    VirtualCamera::describe(d);
    d.field("xAxisValue", xAxisValue, {-100000, 100000, "deg"});
    d.field("yAxisValue", yAxisValue, {0, 1});
    d.field("topRig", topRig, {-1000, 1000, "m"});
    d.field("middleRig", middleRig, {-1000, 1000, "m"});
    d.field("bottomRig", bottomRig, {-1000, 1000, "m"});
    d.field("bindingMode", bindingMode, {0, 1});
    d.field("xAxisName", xAxisName);
    d.field("yAxisName", yAxisName);
    d.field("xAxisSpeed", xAxisSpeed, {0, 100000, "deg/s"});
    d.field("yAxisSpeed", yAxisSpeed, {0, 1000, "1/s"});
}

void OrbitCamera::stepAxes(float dt) {
    if (!xAxisName.empty()) xAxisValue += CameraAxisProvider::get(xAxisName) * xAxisSpeed * dt;
    if (!yAxisName.empty()) yAxisValue -= CameraAxisProvider::get(yAxisName) * yAxisSpeed * dt;
    // Checked before wrapping, since wrapDegrees turns a non-finite angle into 0 without a log
    // line.
    if (!std::isfinite(xAxisValue)) {
        Log::write("OrbitCamera " + object().path() + ": non-finite xAxisValue reset to 0");
        xAxisValue = 0;
    }
    if (!std::isfinite(yAxisValue)) {
        Log::write("OrbitCamera " + object().path() + ": non-finite yAxisValue reset to 0.5");
        yAxisValue = 0.5f;
    }
    xAxisValue = wrapDegrees(xAxisValue);
    yAxisValue = std::clamp(yAxisValue, 0.0f, 1.0f);
}

glm::vec2 OrbitCamera::orbitAt(float y) const {
    y = std::clamp(std::isfinite(y) ? y : 0.5f, 0.0f, 1.0f);
    // Each half of the range is stretched to 0..1: with the default rigs, 0.25 blends bottom and
    // middle equally, giving height 1.45 and radius 2.15.
    if (y <= 0.5f) return glm::mix(bottomRig, middleRig, y * 2.0f);
    return glm::mix(middleRig, topRig, (y - 0.5f) * 2.0f);
}

CameraState OrbitCamera::computeState(float dt) {
    stepAxes(dt);
    CameraState s;
    s.fieldOfView = lens();
    if (!follow) {
        s.position = transform().position();
        s.rotation = transform().rotation();
        if (lookAt) s.rotation = lookRotation(s.position, lookAt->transform().position(), s.rotation);
        return s;
    }
    const glm::vec3 centre = follow->transform().position();
    float heading = xAxisValue;
    if (bindingMode == static_cast<int>(OrbitBinding::FollowYaw)) {
        const glm::vec3 f = follow->transform().forward();
        // A target facing straight up or down has no yaw, so it adds nothing.
        if (f.x != 0 || f.z != 0) heading += glm::degrees(std::atan2(f.x, f.z));
    }
    const float h = glm::radians(heading);
    const glm::vec3 fwd(std::sin(h), 0.0f, std::cos(h));
    const glm::vec2 orbit = orbitAt(yAxisValue);
    s.position = centre + glm::vec3(0, orbit.x, 0) - fwd * orbit.y;
    const glm::vec3 target = lookAt ? lookAt->transform().position() : centre;
    // The heading serves as the rotation when camera and target coincide.
    s.rotation = lookRotation(s.position, target, Transform::fromEuler(glm::vec3(0, heading, 0)));
    transform().setPositionAndRotation(s.position, s.rotation);
    return s;
}

} // namespace sl
