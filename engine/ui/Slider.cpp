/*
 * Holds a number between two limits and maps pointer positions along a track onto it. Presses and
 * drags pass through fromPointer() and setNormalizedValue() to setValue(), which stores the value,
 * updates the visuals and then raises the event, so listeners see the parts already in place. The
 * fill and handle are moved through their anchors alone.
 */
#include "engine/ui/Slider.h"

#include "engine/scene/Log.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace sl {

void Slider::describe(Describer& d) {
    Selectable::describe(d);
    d.field("minValue", minValue, {-1000000, 1000000});
    d.field("maxValue", maxValue, {-1000000, 1000000});
    d.field("wholeNumbers", wholeNumbers);
    d.field("value", mValue, {-1000000, 1000000});
    d.field("direction", direction, {0, 3});
    d.field("fillRect", fillRect);
    d.field("handleRect", handleRect);
    d.field("onValueChanged", onValueChanged);
    d.op("setValue", [this](float v) { setValue(v); });
}

void Slider::awake() {
    // Brings the starting value within the limits without raising onValueChanged.
    mValue = constrain(std::isfinite(mValue) ? mValue : minValue);
    updateVisuals();
}

float Slider::constrain(float v) const {
    // The limits may be given in reverse, and std::clamp is undefined when its low bound exceeds
    // its high one.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::setValueWithoutNotify(float v) {
    if (!std::isfinite(v)) {
        Log::write("Slider " + object().path() + ": rejected a non-finite value");
        return;
    }
    mValue = constrain(v);
    updateVisuals();
}

void Slider::setValue(float v) {
    const float before = mValue;
    setValueWithoutNotify(v);
    // The comparison uses the constrained value, so dragging on past an end raises no further
    // events.
    if (mValue != before) onValueChanged.invoke(mValue);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // Reversed limits work too: minValue 10, maxValue 0 and value 2.5 give -7.5 / -10 = 0.75.
    return std::clamp((mValue - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) {
    if (!std::isfinite(t)) return;
    setValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::fromPointer(glm::vec2 p) {
    if (!isInteractable()) return;
    const RectTransform* track = nullptr;
    // The handle's parent is tried before the fill's. The parent is measured because the parts
    // themselves move with the value.
    for (const Handle<RectTransform>* h : {&handleRect, &fillRect}) {
        if (RectTransform* r = h->get(); r && r->transform().parent())
            if ((track = r->transform().parent()->object().getComponent<RectTransform>())) break;
    }
    if (!track) track = getComponent<RectTransform>();
    if (!track) return;
    const glm::vec4 r = track->screenRect();
    const auto dir = static_cast<SliderDirection>(direction);
    const bool vertical = dir == SliderDirection::BottomToTop || dir == SliderDirection::TopToBottom;
    const float len = vertical ? r.w : r.z;
    if (len <= 0) return;
    float t = vertical ? (p.y - r.y) / len : (p.x - r.x) / len;
    // The fraction was measured from the left or bottom. On a track 200 px wide starting at x 100,
    // a press at 150 gives 0.25, or 0.75 for RightToLeft.
    if (dir == SliderDirection::RightToLeft || dir == SliderDirection::TopToBottom) t = 1.0f - t;
    setNormalizedValue(t);
}

void Slider::onPointerDown(const PointerEvent& e) { fromPointer(e.position); }
void Slider::onDrag(const PointerEvent& e) { fromPointer(e.position); }

void Slider::updateVisuals() {
    const float t = normalizedValue();
    const auto dir = static_cast<SliderDirection>(direction);
    const int axis = (dir == SliderDirection::BottomToTop || dir == SliderDirection::TopToBottom) ? 1 : 0;
    const bool reverse = dir == SliderDirection::RightToLeft || dir == SliderDirection::TopToBottom;
    if (RectTransform* f = fillRect.get()) {
        // Only the sliding axis is written; the other keeps its anchors. At 0.3 the fill spans 0
        // to 0.3, or 0.7 to 1 when reversed.
        f->anchorMin[axis] = reverse ? 1.0f - t : 0.0f;
        f->anchorMax[axis] = reverse ? 1.0f : t;
    }
    if (RectTransform* h = handleRect.get()) {
        // Equal anchors leave no span, so the handle's length along the track stays its sizeDelta.
        h->anchorMin[axis] = h->anchorMax[axis] = reverse ? 1.0f - t : t;
    }
}

} // namespace sl
