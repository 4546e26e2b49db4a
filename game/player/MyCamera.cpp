#include "game/player/MyCamera.h"

#include "game/player/FixedTouchField.h"

namespace game {

void MyCamera::describe(sl::Describer& d) {
    d.field("Rotationsensitivity", Rotationsensitivity);
    d.field("target", target);
    d.field("Aim", Aim);
    d.field("enablemobile", enablemobile);
    d.field("touchField", touchField);
    d.field("CameraAngleY", CameraAngleY);
    d.field("CameraPosY", CameraPosY);
    d.field("CameraAnglespeed", CameraAnglespeed);
}

} // namespace game
