/*
 * Answers the cameras' axis queries from a function that start() installs process-wide and
 * onDestroy() takes out again. Each query goes to HandleAxisInputDelegate, which uses the first
 * touch while a finger is down and the mouse axis otherwise.
 */
#include "game/player/VcamCoreGetInputTouchAxis.h"

#include "engine/camera/CameraAxisProvider.h"
#include "engine/input/Input.h"
#include "engine/scene/Log.h"

namespace game {

void VcamCoreGetInputTouchAxis::describe(sl::Describer& d) {
    d.field("TouchSensitivity_x", TouchSensitivity_x, {0.001, 100000, "px"});
    d.field("TouchSensitivity_y", TouchSensitivity_y, {0.001, 100000, "px"});
}

void VcamCoreGetInputTouchAxis::start() {
    // The installed function holds a handle, not `this`, so a query made after this object is gone
    // falls back to the plain input axis.
    sl::Handle<VcamCoreGetInputTouchAxis> self(this);
    sl::CameraAxisProvider::set([self](const std::string& axis) {
        if (VcamCoreGetInputTouchAxis* s = self.get()) return s->HandleAxisInputDelegate(axis);
        return sl::Input::getAxis(axis);
    });
}

// The provider is process-wide; the next level must not keep asking a behaviour that is gone.
void VcamCoreGetInputTouchAxis::onDestroy() {
    // Without a start() nothing was installed, so a reset here would remove a provider set by
    // someone else.
    if (started()) sl::CameraAxisProvider::reset();
}

float VcamCoreGetInputTouchAxis::HandleAxisInputDelegate(const std::string& axisName) const {
    if (axisName == "Mouse X") {
        // A move of 25 px at sensitivity 10 gives 2.5 axis units.
        if (sl::Input::touchCount() > 0) return sl::Input::getTouch(0).deltaPosition.x / TouchSensitivity_x;
        return sl::Input::getAxis(sl::Input::kMouseX);
    }
    if (axisName == "Mouse Y") {
        if (sl::Input::touchCount() > 0) return sl::Input::getTouch(0).deltaPosition.y / TouchSensitivity_y;
        return sl::Input::getAxis(sl::Input::kMouseY);
    }
    sl::Log::write("Input <" + axisName + "> not recognyzed.");
    return 0;
}

} // namespace game
