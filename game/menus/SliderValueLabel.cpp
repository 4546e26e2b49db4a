/*
 * Each update writes the slider's value into the text and leaves the text alone while either
 * handle is empty.
 */
#include "game/menus/SliderValueLabel.h"

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <cstdio>

namespace game {

void SliderValueLabel::describe(sl::Describer& d) {
    d.field("slider", slider);
    d.field("text", text);
    d.field("percent", percent);
}

void SliderValueLabel::update() {
    sl::Slider* s = slider.get();
    sl::Text* t = text.get();
    if (!s || !t) return;
    char buf[32];
    // Rounds to the nearest percent: 0.629 shows "63%", while UI_Customizer::percent cuts to
    // "62%".
    if (percent) std::snprintf(buf, sizeof buf, "%d%%", int(std::lround(s->value() * 100.0f)));
    else std::snprintf(buf, sizeof buf, "%.1f", double(s->value()));
    t->text = buf;
}

} // namespace game
