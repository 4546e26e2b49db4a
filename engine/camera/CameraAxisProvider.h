#pragma once

#include <functional>
#include <string>

namespace sl {

// The one function from an input axis name to its value that virtual cameras ask when they
// read named axes ("Mouse X", "Mouse Y"). It defaults to Input::getAxis; game code may
// install its own (for example touch-driven look) and reset it.
class CameraAxisProvider {
public:
    using Fn = std::function<float(const std::string&)>;
    // An empty function restores the default.
    static void set(Fn fn);
    static void reset();
    static bool isDefault();
    // The axis value; non-finite results read as 0.
    static float get(const std::string& axisName);
};

} // namespace sl
