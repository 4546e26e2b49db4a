#pragma once

#include "engine/scene/Behaviour.h"

namespace sl {
class RectTransform;
} // namespace sl

namespace game {

class UI_Customizer;

// A frame drawn round the control being edited in the customiser; hidden while none is.
class CustomizerSelectionFrame : public sl::Behaviour {
    SL_COMPONENT(CustomizerSelectionFrame)
public:
    sl::Handle<UI_Customizer> customizer;
    sl::Handle<sl::RectTransform> frame;
    float padding = 10; // canvas units on each side

    void describe(sl::Describer& d) override;

protected:
    void lateUpdate() override;
};

} // namespace game
