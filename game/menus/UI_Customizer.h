#pragma once

#include "engine/scene/Behaviour.h"

#include <vector>

namespace sl {
class Slider;
class Text;
} // namespace sl

namespace game {

class UI_Drag;

// Resets, saves and loads the layout of every UI_Drag below it, and drives the selected one's
// size and opacity from two sliders with percentage labels.
class UI_Customizer : public sl::Behaviour {
    SL_COMPONENT(UI_Customizer)
public:
    sl::Handle<sl::Slider> Size;
    sl::Handle<sl::Text> SizeText;
    sl::Handle<sl::Slider> Transparency;
    sl::Handle<sl::Text> TranspText;
    sl::Handle<UI_Drag> Selectbutton;
    std::vector<sl::Handle<UI_Drag>> Buttons;

    void describe(sl::Describer& d) override;

    void ResetData();
    void LoadData();
    void SaveData();
    void SetButtonData(float size, float trans);

    // "62%" for 0.629: the whole part of value x 100, cut toward zero.
    static std::string percent(float value);

protected:
    void start() override;
    void update() override;
};

} // namespace game
