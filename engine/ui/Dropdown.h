#pragma once

#include "engine/scene/EventList.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <map>
#include <string>
#include <vector>

namespace sl {

// A drop-down list of options (text and image). value is the index of the chosen option
// (0 with no options); setting it clamps it to the options and raises onValueChanged only
// when it changes. The caption shows the chosen option. A click opens the list over
// everything on its canvas (a full-canvas blocker closes it on a click elsewhere); a click on
// an option chooses it and closes the list.
class Dropdown : public Selectable {
    SL_COMPONENT(Dropdown)
public:
    struct OptionData {
        std::string text;
        std::string image; // sprite name
    };

    Handle<Text> captionText;
    Handle<Image> captionImage;
    float itemHeight = 40.0f; // canvas units
    EventList<int> onValueChanged;
    // How an option's text reads on screen where it differs (an internal name such as
    // "NoScope" shown as "No scope"); the option itself, its value and events keep the text.
    std::map<std::string, std::string> shownAs;
    std::string shownText(const std::string& text) const;

    void describe(Describer& d) override;

    int value() const { return mValue; }
    void setValue(int v);
    void setValueWithoutNotify(int v);
    int optionCount() const { return static_cast<int>(mTexts.size()); }
    OptionData option(int i) const;
    std::vector<OptionData> options() const;
    // Removes every option; value becomes 0 (no event).
    void clearOptions();
    void addOptions(const std::vector<std::string>& texts);
    void addOptions(const std::vector<OptionData>& opts);
    void addOption(const std::string& text, const std::string& image = "");
    // Shows the chosen option in the caption.
    void refreshShownValue();

    bool isExpanded() const;
    void show();
    void hide();

    void onPointerClick(const PointerEvent& e) override;

protected:
    void awake() override;
    void onDisable() override { hide(); }
    void onDestroy() override { hide(); }

private:
    int clampIndex(int v) const;
    std::vector<std::string> mTexts;
    std::vector<std::string> mImages; // same length as mTexts once normalised
    int mValue = 0;
    Handle<SceneObject> mBlocker;
    Handle<SceneObject> mList;
};

// One option row of an open drop-down list (made by Dropdown::show).
class DropdownItem : public Behaviour {
    SL_COMPONENT(DropdownItem)
public:
    Handle<Dropdown> owner;
    int index = 0;
    void onPointerClick(const PointerEvent& e) override;
};

// The full-canvas catcher behind an open list: a click on it closes the list.
class DropdownBlocker : public Behaviour {
    SL_COMPONENT(DropdownBlocker)
public:
    Handle<Dropdown> owner;
    void onPointerClick(const PointerEvent& e) override;
};

} // namespace sl
