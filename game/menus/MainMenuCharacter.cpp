#include "game/menus/MainMenuCharacter.h"

#include "game/menus/MainMenuTouchField.h"

#include "engine/scene/Transform.h"

namespace game {

void MainMenuCharacter::describe(sl::Describer& d) {
    d.field("touchField", touchField);
    d.field("CameraAnglespeed", CameraAnglespeed, {0, 100, "deg/px"});
}

void MainMenuCharacter::update() {
    MainMenuTouchField* field = touchField.get();
    if (!field || !field->Pressed) return;
    // r, the rotation quaternion's y, keeps a resting finger turning the character slowly.
    const float r = transform().rotation().y;
    transform().rotate(glm::vec3(0, 1, 0), (r - field->TouchDist.y - field->TouchDist.x) * CameraAnglespeed, sl::Space::Self);
}

} // namespace game
