#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/vec2.hpp>

#include <string>

namespace sl {
class RectTransform;
} // namespace sl

namespace game {

class UI_Customizer;

// One HUD control in the layout: it takes its stored size, opacity and position at start. A
// live control (isbutton) only follows the layout; an editable copy in the customiser panel
// can be dragged and selected. Copies and live controls of the same name share one layout.
class UI_Drag : public sl::Behaviour {
    SL_COMPONENT(UI_Drag)
public:
    bool isbutton = false;
    sl::Handle<sl::RectTransform> tr;
    sl::Handle<UI_Customizer> UI;
    glm::vec2 DefaultSize{100.0f};
    glm::vec2 DefaultPos{0.0f};

    // The range a stored size is held to, so that a damaged store cannot lose a control by
    // shrinking it away or blowing it up over the screen.
    static constexpr float kMinSize = 0.25f, kMaxSize = 3.0f;

    void describe(sl::Describer& d) override;

    void SetSizeandTransparency(float size, float transp);
    void ResetUI();
    void LoadUI();
    void SaveData();

    // Current width over the default width.
    float sizeScale() const;
    // The alpha of the canvas group on the element itself (1 without one).
    float alpha() const;

    void onDrag(const sl::PointerEvent& e) override;
    void onPointerDown(const sl::PointerEvent& e) override;

protected:
    void start() override;
};

} // namespace game
