/*
 * Describes the stored camera settings by name, with ranges for the numbers and units where they
 * have one; the component's values are exposed here without any per-frame behaviour.
 */
#include "game/player/MyCamera.h"

#include "game/player/FixedTouchField.h"

namespace game {

void MyCamera::describe(sl::Describer& d) {
    d.field("Rotationsensitivity", Rotationsensitivity, {0, 1000});
    d.field("target", target);
    d.field("Aim", Aim);
    d.field("enablemobile", enablemobile);
    d.field("touchField", touchField);
    d.field("CameraAngleY", CameraAngleY, {-100000, 100000, "deg"});
    d.field("CameraPosY", CameraPosY, {-100000, 100000, "m"});
    d.field("CameraAnglespeed", CameraAnglespeed, {0, 100, "deg/px"});
}

} // namespace game
