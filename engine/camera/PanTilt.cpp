/*
 * Turns axis input into pan and tilt angles and keeps them in range. A step adds the input first,
 * then replaces non-finite values, then wraps and limits, so values changed by game code pass the
 * same checks.
 */
#include "engine/camera/PanTilt.h"

#include "engine/camera/CameraAxisProvider.h"
#include "engine/camera/OrbitCamera.h"
#include "engine/scene/Log.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace sl {

void PanTilt::describe(Describer& d) {
    d.field("panValue", panValue, {-100000, 100000, "deg"});
    d.field("tiltValue", tiltValue, {-90, 90, "deg"});
    d.field("tiltMin", tiltMin, {-90, 90, "deg"});
    d.field("tiltMax", tiltMax, {-90, 90, "deg"});
    d.field("panAxisName", panAxisName);
    d.field("tiltAxisName", tiltAxisName);
    d.field("panSpeed", panSpeed, {0, 100000, "deg/s"});
    d.field("tiltSpeed", tiltSpeed, {0, 100000, "deg/s"});
}


void PanTilt::step(float dt) {
    if (!panAxisName.empty()) panValue += CameraAxisProvider::get(panAxisName) * panSpeed * dt;
    if (!tiltAxisName.empty()) tiltValue -= CameraAxisProvider::get(tiltAxisName) * tiltSpeed * dt;
    // This must come before wrapDegrees, which would hide a bad pan without logging. Just the
    // value that is non-finite is reset.
    if (!std::isfinite(panValue) || !std::isfinite(tiltValue)) {
        Log::write("PanTilt " + object().path() + ": non-finite pan or tilt reset to 0");
        if (!std::isfinite(panValue)) panValue = 0;
        if (!std::isfinite(tiltValue)) tiltValue = 0;
    }
    panValue = wrapDegrees(panValue);
    // std::clamp needs its lower bound first, so limits entered the wrong way round are swapped.
    tiltValue = std::clamp(tiltValue, std::min(tiltMin, tiltMax), std::max(tiltMin, tiltMax));
}

} // namespace sl
