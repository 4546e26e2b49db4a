/*
 * Builds the keys and display screen in code, once, and then keeps its texts in step with the
 * input actions and display settings. Each changeable text is stored in mLabels beside a function
 * that yields its current value, and refresh() runs them all, so whatever changes a setting or the
 * waiting state calls refresh() afterwards. Clicking a key box records an action and slot in
 * mWaitAction and mWaitSlot; update() then offers that slot the next key pressed. The display rows
 * write straight to DisplaySettings through their step functions.
 */
#include "game/menus/DesktopSettings.h"

#include "engine/assets/DisplaySettings.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

namespace {

sl::Color colour(float r, float g, float b, float a = 1.0f) { return sl::Color{{r, g, b, a}}; }

// An element pinned to its parent's top-left corner: (x, y) from that corner, y downward.
sl::SceneObject& element(sl::Scene& scene, sl::SceneObject& parent, const std::string& name, float x, float y, float w,
                         float h) {
    sl::SceneObject& o = scene.createObject(name, &parent.transform());
    o.setLayer(parent.layer());
    auto& rt = o.addComponent<sl::RectTransform>();
    rt.anchorMin = rt.anchorMax = glm::vec2(0.0f, 1.0f);
    rt.pivot = glm::vec2(0.0f, 1.0f);
    // Canvas y grows upward, so the downward y is negated: y = 24 puts the top edge 24 units below
    // the parent's.
    rt.anchoredPosition = glm::vec2(x, -y);
    rt.sizeDelta = glm::vec2(w, h);
    return o;
}

sl::SceneObject& fill(sl::Scene& scene, sl::SceneObject& parent, const std::string& name) {
    sl::SceneObject& o = scene.createObject(name, &parent.transform());
    o.setLayer(parent.layer());
    auto& rt = o.addComponent<sl::RectTransform>();
    rt.anchorMin = glm::vec2(0.0f);
    rt.anchorMax = glm::vec2(1.0f);
    rt.sizeDelta = glm::vec2(0.0f);
    return o;
}

sl::Text& label(sl::Scene& scene, sl::SceneObject& parent, const std::string& text, float size, int align) {
    sl::SceneObject& o = fill(scene, parent, "Label");
    auto& t = o.addComponent<sl::Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = align;
    t.color = colour(1, 1, 1);
    return t;
}

// Choices that a row steps through, wrapping at the ends.
template <class T>
int indexOf(const std::vector<T>& v, const T& x) {
    for (std::size_t i = 0; i < v.size(); ++i)
        if (v[i] == x) return int(i);
    // A value outside the list counts as the first entry, so a stored frame cap of 75 stepped up
    // once becomes 30.
    return 0;
}
// In C++ -1 % 7 is -1, so n is added before the second remainder: (-1 + 7) % 7 = 6, the last
// entry. n must be above 0.
int wrap(int i, int n) { return ((i % n) + n) % n; }

const std::vector<int> kFrameCaps{0, 30, 60, 90, 120, 144, 240};
const std::vector<std::pair<int, int>> kResolutions{{1280, 720}, {1366, 768}, {1600, 900}, {1920, 1080}, {2560, 1440}};
const char* const kModes[] = {"Windowed", "Fullscreen", "Borderless"};

} // namespace

void DesktopSettings::describe(sl::Describer& d) {
    d.op("Open", [this] { Open(); });
    d.op("Close", [this] { Close(); });
    d.op("ShowControls", [this] { ShowControls(); });
    d.op("ShowDisplay", [this] { ShowDisplay(); });
    d.op("ResetControls", [this] { ResetControls(); });
}

void DesktopSettings::start() { build(); }

sl::SceneObject& DesktopSettings::button(sl::SceneObject& parent, const std::string& name, const std::string& text,
                                          float x, float y, float w, float h, std::function<void()> onClick) {
    sl::SceneObject& o = element(scene(), parent, name, x, y, w, h);
    auto& img = o.addComponent<sl::Image>();
    img.sprite = "rounded";
    img.color = colour(0.17f, 0.24f, 0.34f, 0.95f);
    o.addComponent<sl::Button>().onClick.addListener([fn = std::move(onClick)] { fn(); });
    label(scene(), o, text, 20, 1);
    return o;
}

// Both start() and Open() call this, so the screen exists even when Open() comes first; the flag
// keeps a second call from adding a duplicate set of objects.
void DesktopSettings::build() {
    if (mBuilt) return;
    mBuilt = true;
    sl::SceneObject& root = object();
    // The opener, under the settings window.
    sl::SceneObject& opener = button(root, "KeysAndDisplay", "KEYS & DISPLAY", 0, 0, 260, 52, [this] { Open(); });
    // button() pins to the top-left corner; the opener is pinned again to the middle of the bottom
    // edge, 14 units up.
    if (auto* rt = opener.getComponent<sl::RectTransform>()) {
        rt->anchorMin = rt->anchorMax = glm::vec2(0.5f, 0.0f);
        rt->pivot = glm::vec2(0.5f, 0.0f);
        rt->anchoredPosition = glm::vec2(0.0f, 14.0f);
    }

    sl::SceneObject& panel = fill(scene(), root, "KeysPanel");
    mPanel = &panel;
    auto& bg = panel.addComponent<sl::Image>();
    bg.color = colour(0.06f, 0.08f, 0.12f, 1.0f);
    {
        sl::SceneObject& title = element(scene(), panel, "Title", 40, 24, 600, 50);
        label(scene(), title, "KEYS & DISPLAY", 34, 0).color = colour(1.0f, 0.82f, 0.3f);
    }
    // Tabs below the title row, clear of a banner at the top centre of the screen.
    mControlsTab = button(panel, "ControlsTab", "CONTROLS", 40, 92, 170, 46, [this] { ShowControls(); }).getComponent<sl::Image>();
    mDisplayTab = button(panel, "DisplayTab", "DISPLAY", 220, 92, 170, 46, [this] { ShowDisplay(); }).getComponent<sl::Image>();
    button(panel, "Back", "BACK", 1090, 28, 150, 46, [this] { Close(); });
    {
        sl::SceneObject& s = element(scene(), panel, "Status", 40, 672, 1200, 40);
        mStatus = &label(scene(), s, "", 20, 0);
        mStatus->color = colour(1.0f, 0.75f, 0.45f);
    }

    // Controls: two columns of actions, each with its two keys.
    sl::SceneObject& controls = fill(scene(), panel, "Controls");
    mControls = &controls;
    const auto& actions = scene().actions().actions();
    // Rounded up, so the left column takes the odd one: 15 actions give 8 and 7. With no actions
    // this is 0, but the loop that divides by it never runs.
    const int perColumn = int((actions.size() + 1) / 2);
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const std::string name = actions[i].name;
        const float x = 40.0f + float(int(i) / perColumn) * 610.0f;
        // Rows close up as actions are added, so the last stays clear of the reset button.
        const float step = std::min(50.0f, 460.0f / float(perColumn));
        const float y = 160.0f + float(int(i) % perColumn) * step;
        // A gap of at least 4 units stays between rows. With 24 actions, 12 a column, step is 38.3
        // and h 34.3, so the last row ends at 616, above the reset button at 620.
        const float h = std::min(46.0f, step - 4.0f);
        sl::SceneObject& l = element(scene(), controls, name, x, y, 250, h);
        label(scene(), l, actions[i].label, 20, 0).shrinkToFit = true;
        // Slot 0 is the primary key and slot 1 the secondary. The callbacks capture name and slot
        // by value because they run long after this loop.
        for (int slot = 0; slot < 2; ++slot) {
            sl::SceneObject& b = button(controls, name + (slot ? "2" : "1"), "", x + 260 + float(slot) * 160, y, 150,
                                        h, [this, name, slot] {
                                            // Only one box can wait: clicking another one moves
                                            // the wait there, and refresh() turns the earlier
                                            // box's dots back into its key.
                                            mWaitAction = name;
                                            mWaitSlot = slot;
                                            setStatus("Press a key for " + scene().actions().find(name)->label +
                                                      " (Backspace clears it, Escape keeps it)");
                                            refresh();
                                        });
            sl::Text* t = b.getComponentInChildren<sl::Text>();
            t->shrinkToFit = true; // "Right mouse button" in a key box
            mLabels.push_back({t, [this, name, slot] {
                                   if (mWaitAction == name && mWaitSlot == slot) return std::string("...");
                                   const sl::InputActions::Action* a = scene().actions().find(name);
                                   return a ? sl::InputActions::displayName(slot ? a->secondary : a->primary) : "-";
                               }});
        }
    }
    button(controls, "Reset", "RESET KEYS", 40, 620, 220, 46, [this] { ResetControls(); });
    // Why a key may stand on two rows.
    {
        sl::SceneObject& n = element(scene(), controls, "CarKeys", 280, 620, 960, 46);
        label(scene(), n, "The car's keys act only while driving, so they may share a key with an action on foot (G, R)", 18, 0)
            .color = colour(0.75f, 0.8f, 0.9f);
    }

    // Display: a row per setting, stepped with < and >.
    sl::SceneObject& display = fill(scene(), panel, "Display");
    mDisplay = &display;
    // The row functions keep this raw pointer, so the display settings must outlive this
    // behaviour.
    sl::DisplaySettings* ds = &scene().runtime().display();
    // Each row has a label, a function for its shown text and one that steps it. On/off rows
    // ignore the direction, so < and > do the same there. The list rows wrap: a frame cap of Off
    // stepped down goes to 240.
    mRows = {
        {"Invert vertical look", [ds] { return std::string(ds->values().invertLook ? "On" : "Off"); },
         [ds](int) { ds->setInvertLook(!ds->values().invertLook); }},
        {"Field of view", [ds] { return std::to_string(int(std::lround(ds->values().fieldOfView))) + " degrees"; },
         [ds](int d) { ds->setFieldOfView(ds->values().fieldOfView + 5.0f * float(d)); }},
        {"HUD scale", [ds] { return std::to_string(int(std::lround(ds->values().hudScale * 100.0f))) + "%"; },
         [ds](int d) { ds->setHudScale(ds->values().hudScale + 0.1f * float(d)); }},
        {"Frame cap", [ds] { return ds->values().frameCap ? std::to_string(ds->values().frameCap) + " fps" : std::string("Off"); },
         [ds](int d) { ds->setFrameCap(kFrameCaps[wrap(indexOf(kFrameCaps, ds->values().frameCap) + d, int(kFrameCaps.size()))]); }},
        {"Vsync", [ds] { return std::string(ds->values().vsync ? "On" : "Off"); }, [ds](int) { ds->setVsync(!ds->values().vsync); }},
        {"Window", [ds] { return std::string(kModes[std::clamp(ds->values().windowMode, 0, 2)]); },
         [ds](int d) { ds->setWindowMode(wrap(ds->values().windowMode + d, 3)); }},
        {"Resolution",
         [ds] {
             const auto& v = ds->values();
             return v.width > 0 ? std::to_string(v.width) + " x " + std::to_string(v.height) : std::string("As started");
         },
         [ds](int d) {
             // An unlisted size, such as the one shown as "As started", counts as index 0: > then
             // picks 1366 x 768 and < picks 2560 x 1440.
             const auto& v = ds->values();
             const int i = wrap(indexOf(kResolutions, std::make_pair(v.width, v.height)) + d, int(kResolutions.size()));
             ds->setResolution(kResolutions[std::size_t(i)].first, kResolutions[std::size_t(i)].second);
         }},
    };
    for (std::size_t i = 0; i < mRows.size(); ++i) {
        const float y = 170.0f + float(i) * 62.0f;
        sl::SceneObject& l = element(scene(), display, "Row" + std::to_string(i), 240, y, 330, 50);
        label(scene(), l, mRows[i].label, 22, 0);
        // The row is looked up by index at each click, so mRows must keep its order and size once
        // the buttons exist.
        button(display, "Less" + std::to_string(i), "<", 580, y, 60, 50, [this, i] {
            mRows[i].step(-1);
            refresh();
        });
        sl::SceneObject& v = element(scene(), display, "Value" + std::to_string(i), 650, y, 260, 50);
        mLabels.push_back({&label(scene(), v, "", 22, 1), mRows[i].value});
        button(display, "More" + std::to_string(i), ">", 920, y, 60, 50, [this, i] {
            mRows[i].step(+1);
            refresh();
        });
    }
    panel.setActive(false);
    // Chooses the first page and fills the texts through refresh(); the panel itself stays hidden
    // until Open().
    ShowControls();
}

void DesktopSettings::refresh() {
    for (auto& [text, value] : mLabels)
        if (sl::Text* t = text.get()) t->text = value();
}

// Before build() has made the status line its handle is empty and the message is dropped.
void DesktopSettings::setStatus(const std::string& s) {
    if (sl::Text* t = mStatus.get()) t->text = s;
}

std::string DesktopSettings::status() const {
    const sl::Text* t = mStatus.get();
    return t ? t->text : std::string();
}

void DesktopSettings::Open() {
    build();
    // Above the settings window and the controls a level adds to it.
    transform().setAsLastSibling();
    if (sl::SceneObject* p = mPanel.get()) p->setActive(true);
    mWaitAction.clear();
    setStatus("");
    refresh();
}

void DesktopSettings::Close() {
    // Without this, update() would go on listening and bind the next key pressed after the screen
    // is gone.
    mWaitAction.clear();
    if (sl::SceneObject* p = mPanel.get()) p->setActive(false);
}

void DesktopSettings::ShowControls() {
    if (sl::SceneObject* c = mControls.get()) c->setActive(true);
    if (sl::SceneObject* d = mDisplay.get()) d->setActive(false);
    markTab(true);
    refresh();
}

// The page on show has its tab lit.
void DesktopSettings::markTab(bool controls) {
    const sl::Color lit = colour(0.25f, 0.5f, 0.82f, 0.95f), plain = colour(0.17f, 0.24f, 0.34f, 0.95f);
    if (sl::Image* t = mControlsTab.get()) t->color = controls ? lit : plain;
    if (sl::Image* t = mDisplayTab.get()) t->color = controls ? plain : lit;
}

void DesktopSettings::ShowDisplay() {
    mWaitAction.clear();
    setStatus(""); // a key's message belongs to the controls page
    if (sl::SceneObject* c = mControls.get()) c->setActive(false);
    if (sl::SceneObject* d = mDisplay.get()) d->setActive(true);
    markTab(false);
    refresh();
}

void DesktopSettings::ResetControls() {
    // Ends the wait first, so the next key press does not replace a default just restored.
    mWaitAction.clear();
    scene().actions().resetDefaults();
    setStatus("Keys reset to the defaults");
    refresh();
}

void DesktopSettings::update() {
    if (mWaitAction.empty()) return;
    // Starts at 1 because 0 stands for no key. If several keys go down in one frame, the lowest in
    // the enum is taken.
    for (int k = 1; k < static_cast<int>(sl::Key::Count); ++k) {
        const sl::Key key = static_cast<sl::Key>(k);
        if (!sl::Input::getKeyDown(key)) continue;
        // The wait ends before the key is judged, so a refused key also needs a new click on the
        // box; the copy keeps the name for rebind().
        const std::string action = mWaitAction;
        mWaitAction.clear();
        if (key == sl::Key::Escape) {
            setStatus("");
        } else {
            std::string error;
            // Backspace passes 0, which empties the slot. Neither it nor Escape can therefore be
            // bound to an action here.
            const int code = key == sl::Key::Backspace ? 0 : k;
            if (scene().actions().rebind(action, mWaitSlot, code, error)) setStatus("");
            else setStatus(error + ": choose another key");
        }
        // Needed after Escape too, as the box still shows its dots.
        refresh();
        return;
    }
}

} // namespace game
