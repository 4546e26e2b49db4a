#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

class FixedTouchField;

// Camera settings kept on some camera objects; nothing reads them at run time.
class MyCamera : public sl::Behaviour {
    SL_COMPONENT(MyCamera)
public:
    float Rotationsensitivity = 8;
    sl::Handle<sl::SceneObject> target;
    bool Aim = false;
    bool enablemobile = false;
    sl::Handle<FixedTouchField> touchField;
    float CameraAngleY = 0;
    float CameraPosY = 0;
    float CameraAnglespeed = 0.2f;

    void describe(sl::Describer& d) override;
};

} // namespace game
