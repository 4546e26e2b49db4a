#pragma once

#include "engine/scene/Behaviour.h"

namespace sl {
class Slider;
class Text;
} // namespace sl

namespace game {

// Shows a slider's value next to it, as a percentage or with one decimal, so that a setting
// reads as a number and not only as a handle position.
class SliderValueLabel : public sl::Behaviour {
    SL_COMPONENT(SliderValueLabel)
public:
    sl::Handle<sl::Slider> slider;
    sl::Handle<sl::Text> text;
    bool percent = false;

    void describe(sl::Describer& d) override;

protected:
    void update() override;
};

} // namespace game
