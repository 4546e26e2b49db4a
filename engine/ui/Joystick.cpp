/*
 * Turns the drags of one pointer into a stick vector and moves the knob to match. A press claims
 * the stick by storing its pointer id, process() works out mInput afresh from the finger's
 * position on the press and on its later drags, and release() clears both. Pointer-up and
 * disabling share release(), so neither leaves the stick deflected.
 */
#include "engine/ui/Joystick.h"

#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace sl {

void Joystick::describe(Describer& d) {
    d.field("background", background);
    d.field("handle", handle);
    d.field("handleRange", handleRange, {0.001, 100});
    d.field("deadZone", deadZone, {0, 1});
    d.field("axisOptions", axisOptions, {0, 2});
    d.field("joystickType", joystickType, {0, 1});
    d.field("keyboardAxes", keyboardAxes);
}

glm::vec2 Joystick::Direction() const {
    // A held stick wins over the keys even when the finger rests in the dead zone and mInput is
    // (0, 0).
    if (pressed() || !keyboardAxes) return mInput;
    glm::vec2 v(Input::getAxisRaw(Input::kMoveX), Input::getAxisRaw(Input::kMoveY));
    if (axisOptions == static_cast<int>(AxisOptions::Horizontal)) v.y = 0;
    if (axisOptions == static_cast<int>(AxisOptions::Vertical)) v.x = 0;
    return v;
}

RectTransform* Joystick::base() const {
    if (RectTransform* b = background.get()) return b;
    return getComponent<RectTransform>();
}

void Joystick::awake() {
    if (RectTransform* b = background.get()) {
        // Read before a press can move the base; release() puts the base back here.
        mFixedPosition = b->anchoredPosition;
        // The base is hidden only when it is a separate object: switching off the stick's own
        // object would stop it receiving the press that shows the base again.
        if (joystickType == static_cast<int>(JoystickType::Floating) && &b->object() != &object())
            b->object().setActive(false);
    }
}

void Joystick::onPointerDown(const PointerEvent& e) {
    if (pressed()) return; // one finger drives the stick
    mPointer = e.pointerId;
    if (joystickType == static_cast<int>(JoystickType::Floating)) {
        if (RectTransform* b = background.get(); b && &b->object() != &object()) {
            b->object().setActive(true);
            const glm::vec3 p = b->position();
            const glm::vec4 r = b->screenRect();
            // Put the base's centre under the finger.
            const glm::vec2 centre(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
            // setPosition() places the pivot, not the centre, so the pivot moves by the finger's
            // distance from the centre: centre (100, 100), pivot (60, 100) and finger (130, 120)
            // send the pivot to (90, 120).
            b->setPosition(glm::vec3(glm::vec2(p) + (e.position - centre), 0.0f));
        }
    }
    process(e.position);
}

void Joystick::onDrag(const PointerEvent& e) {
    if (e.pointerId == mPointer) process(e.position);
}

void Joystick::onPointerUp(const PointerEvent& e) {
    if (e.pointerId == mPointer) release();
}

void Joystick::process(glm::vec2 p) {
    RectTransform* b = base();
    if (!b) return;
    const glm::vec4 r = b->screenRect();
    const float range = (std::isfinite(handleRange) && handleRange > 0) ? handleRange : 1.0f;
    // A base 200 px wide with handleRange 0.5 has a radius of 50 px, so a finger 25 px right of
    // the centre reads 0.5.
    const glm::vec2 radius = glm::vec2(r.z, r.w) * 0.5f * range;
    if (radius.x <= 0 || radius.y <= 0) return;
    const glm::vec2 centre(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
    glm::vec2 in = (p - centre) / radius;
    if (axisOptions == static_cast<int>(AxisOptions::Horizontal)) in.y = 0;
    if (axisOptions == static_cast<int>(AxisOptions::Vertical)) in.x = 0;
    const float m = glm::length(in);
    const float dz = std::isfinite(deadZone) ? std::clamp(deadZone, 0.0f, 1.0f) : 0.0f;
    // Input past the dead zone is not rescaled: with deadZone 0.2, a length of 0.19 gives 0 and
    // 0.21 stays 0.21.
    if (m <= dz) in = glm::vec2(0.0f);
    else if (m > 1.0f) in /= m;
    mInput = in;
    if (RectTransform* h = handle.get()) {
        // The knob's offset is in the base's own units, hence size() and not the pixel rectangle
        // used above.
        const glm::vec2 rc = glm::vec2(b->size()) * 0.5f * range;
        h->anchoredPosition = in * rc;
    }
}

void Joystick::release() {
    mPointer = kNone;
    mInput = glm::vec2(0.0f);
    if (RectTransform* h = handle.get()) h->anchoredPosition = glm::vec2(0.0f);
    if (joystickType == static_cast<int>(JoystickType::Floating))
        if (RectTransform* b = background.get(); b && &b->object() != &object()) {
            b->anchoredPosition = mFixedPosition;
            b->object().setActive(false);
        }
}

} // namespace sl
