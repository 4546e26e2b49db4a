#pragma once

#include "engine/scene/Behaviour.h"

#include <string>

namespace game {

// Makes the virtual cameras that read "Mouse X" and "Mouse Y" follow the first finger on the
// screen: from its first frame it is the cameras' source of input axes.
class VcamCoreGetInputTouchAxis : public sl::Behaviour {
    SL_COMPONENT(VcamCoreGetInputTouchAxis)
public:
    float TouchSensitivity_x = 10; // touch pixels per axis unit
    float TouchSensitivity_y = 10;

    void describe(sl::Describer& d) override;
    float HandleAxisInputDelegate(const std::string& axisName) const;

protected:
    void start() override;
    void onDestroy() override;
};

} // namespace game
