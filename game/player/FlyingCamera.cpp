/*
 * Turns mouse axes into pitch and yaw, applies them, then moves along the axes of the new view.
 * start() takes the angles from the placed transform; afterwards the two fields are the source and
 * the transform's rotation is overwritten each frame, with roll held at zero.
 */
#include "game/player/FlyingCamera.h"

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace game {

void FlyingCamera::describe(sl::Describer& d) {
    d.field("movementSpeed", movementSpeed, {0, 10000, "m/s"});
    d.field("lookSpeed", lookSpeed, {0, 1000});
    d.field("pitch", pitch, {-90, 90, "deg"});
    d.field("yaw", yaw, {-100000, 100000, "deg"});
}

void FlyingCamera::start() {
    const glm::vec3 e = transform().eulerAngles();
    auto wrap = [](float a) {
        a = std::fmod(a, 360.0f);
        return a < 0 ? a + 360.0f : a;
    };
    pitch = wrap(e.x);
    yaw = wrap(e.y);
}

void FlyingCamera::update() {
    const float dt = scene().time().deltaTime();
    // Pitch read as 0..360 at start; bring it to -180..180 before the limit so that looking up
    // does not snap to straight down.
    float p = pitch > 180.0f ? pitch - 360.0f : pitch;
    // A start pitch of 350 has become -10 here, so the clamp leaves it alone; unconverted it would
    // be cut to 90.
    p = std::clamp(p - sl::Input::getAxis(sl::Input::kMouseY) * lookSpeed * dt, -90.0f, 90.0f);
    pitch = p;
    yaw += sl::Input::getAxis(sl::Input::kMouseX) * lookSpeed * dt;
    // Must come before the forward(), right() and up() reads below, or movement would lag the view
    // by a frame.
    transform().setEulerAngles({pitch, yaw, 0.0f});
    glm::vec3 pos = transform().position();
    pos += transform().forward() * sl::Input::getAxis(sl::Input::kVertical) * movementSpeed * dt;
    pos += transform().right() * sl::Input::getAxis(sl::Input::kHorizontal) * movementSpeed * dt;
    float up = 0;
    if (sl::Input::getKey(sl::Key::Space)) up += 1;
    if (sl::Input::getKey(sl::Key::LeftShift)) up -= 1;
    pos += transform().up() * up * movementSpeed * dt;
    transform().setPosition(pos);
}

} // namespace game
