#pragma once

#include "engine/ui/RectTransform.h"
#include "engine/scene/Behaviour.h"

#include <glm/vec2.hpp>

namespace sl {

enum class JoystickType : int { Fixed = 0, Floating = 1 };
enum class AxisOptions : int { Both = 0, Horizontal = 1, Vertical = 2 };

// The on-screen stick. Put it on the element that takes the touches (with a raycast-target
// image); background is the stick's base (this element's own rectangle when unset) and handle
// the knob inside it (anchored at the base's centre). While a finger is down:
//   input = (finger - base centre) / (half the base size * handleRange), per axis, in screen px;
//   |input| <= deadZone reads as (0, 0); |input| > 1 is scaled back onto the unit circle;
//   the knob sits at input * half the base size * handleRange, so it stays under the finger
//   within the range. On release both axes go back to 0 and the knob to the centre.
// Floating: the base jumps to the press point (centre) and shows only while pressed.
class Joystick : public Behaviour {
    SL_COMPONENT(Joystick)
public:
    Handle<RectTransform> background;
    Handle<RectTransform> handle;
    float handleRange = 1.0f; // > 0
    float deadZone = 0.0f;    // 0..1
    int axisOptions = static_cast<int>(AxisOptions::Both);
    int joystickType = static_cast<int>(JoystickType::Fixed);
    // While no finger holds the stick, it reads the desktop movement (the "Move X"/"Move Y"
    // axes: the move keys or a gamepad's left stick), so that a desktop player drives the same
    // stick a finger would.
    bool keyboardAxes = true;

    void describe(Describer& d) override;

    // -1..1.
    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    glm::vec2 Direction() const;
    bool pressed() const { return mPointer != kNone; }
    int pointerId() const { return mPointer; }

    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

protected:
    void awake() override;
    void onDisable() override { release(); }

private:
    static constexpr int kNone = -1000;
    RectTransform* base() const;
    void process(glm::vec2 screen);
    void release();
    glm::vec2 mInput{0.0f};
    glm::vec2 mFixedPosition{0.0f}; // the base's anchoredPosition for a floating stick
    int mPointer = kNone;
};

} // namespace sl
