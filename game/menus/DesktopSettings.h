#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

#include <functional>
#include <string>
#include <vector>

namespace sl {
class Image;
class SceneObject;
class Text;
} // namespace sl

namespace game {

// The desktop player's "Keys & display" screen inside the settings window: a controls page
// listing every action with its two keys (click a key, then press the new one: Backspace
// clears it, Escape leaves it as it was; a key another action holds is refused with a message
// naming that action; "Reset" brings the defaults back), and a display page (invert vertical
// look, field of view, HUD scale, frame cap, vsync, window mode, resolution). Everything is
// stored at once through InputActions and DisplaySettings. The screen and the button that opens
// it are built when the behaviour starts, under its own object (a full-screen rectangle).
class DesktopSettings : public sl::Behaviour {
    SL_COMPONENT(DesktopSettings)
public:
    void describe(sl::Describer& d) override;
    void Open();
    void Close();
    void ShowControls();
    void ShowDisplay();
    void ResetControls();

    // The action and slot waiting for a key ("" when none), and the message line.
    const std::string& waitingAction() const { return mWaitAction; }
    std::string status() const;

protected:
    void start() override;
    void update() override;

private:
    struct Row {
        std::string label;
        std::function<std::string()> value;
        std::function<void(int)> step; // -1 or +1
    };
    void build();
    void refresh();
    void setStatus(const std::string& s);
    sl::SceneObject& button(sl::SceneObject& parent, const std::string& name, const std::string& text,
                            float x, float y, float w, float h, std::function<void()> onClick);

    sl::Handle<sl::SceneObject> mPanel, mControls, mDisplay;
    sl::Handle<sl::Text> mStatus;
    sl::Handle<sl::Image> mControlsTab, mDisplayTab;
    void markTab(bool controls);
    std::vector<std::pair<sl::Handle<sl::Text>, std::function<std::string()>>> mLabels;
    std::vector<Row> mRows;
    std::string mWaitAction;
    int mWaitSlot = 0;
    bool mBuilt = false;
};

} // namespace game
