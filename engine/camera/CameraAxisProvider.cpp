/*
 * Holds one replaceable axis function for the whole process; while it is empty, reads go to
 * Input::getAxis.
 */
#include "engine/camera/CameraAxisProvider.h"

#include "engine/input/Input.h"

#include <cmath>

namespace sl {

namespace {
// A function-local static is built on first use, so set() works even during static initialisation.
CameraAxisProvider::Fn& current() {
    static CameraAxisProvider::Fn fn;
    return fn;
}
} // namespace

void CameraAxisProvider::set(Fn fn) { current() = std::move(fn); }
void CameraAxisProvider::reset() { current() = nullptr; }
bool CameraAxisProvider::isDefault() { return !current(); }

float CameraAxisProvider::get(const std::string& axisName) {
    const float v = current() ? current()(axisName) : Input::getAxis(axisName);
    return std::isfinite(v) ? v : 0.0f;
}

} // namespace sl
