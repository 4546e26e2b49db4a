#pragma once

#include "engine/scene/EventList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace sl {

enum class SliderDirection : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

// A value in minValue..maxValue (whole numbers only when wholeNumbers is set), dragged along
// the slider's track: the parent rectangle of the handle (or of the fill, or the slider's own
// rectangle). Setting the value clamps (and rounds) it and raises onValueChanged only when the
// stored value changes; non-finite values are rejected with a log line. The fill's anchors
// stretch to the value and the handle's anchors sit at it.
class Slider : public Selectable {
    SL_COMPONENT(Slider)
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    int direction = static_cast<int>(SliderDirection::LeftToRight);
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    EventList<float> onValueChanged;

    void describe(Describer& d) override;

    float value() const { return mValue; }
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const; // 0..1
    void setNormalizedValue(float t);

    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;

protected:
    void awake() override;

private:
    float constrain(float v) const;
    void fromPointer(glm::vec2 screen);
    void updateVisuals();
    float mValue = 0.0f;
};

} // namespace sl
