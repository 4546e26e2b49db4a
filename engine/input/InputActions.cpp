#include "engine/input/InputActions.h"

#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Log.h"

#include <set>

namespace sl {

namespace {

constexpr int key(Key k) { return static_cast<int>(k); }
constexpr int pad(PadButton b) { return static_cast<int>(b); }
constexpr int kMouseLeft = InputActions::kMouseBase + 0, kMouseRight = InputActions::kMouseBase + 1;

// The defaults: the keys the game's desktop controls have always used (J jumps, C climbs, X
// switches guns, R reloads), W A S D and the arrows to move, the mouse to fire and aim.
std::vector<InputActions::Action> defaults() {
    return {
        {"MoveForward", "Move forward", key(Key::W), key(Key::UpArrow), -1},
        {"MoveBack", "Move back", key(Key::S), key(Key::DownArrow), -1},
        {"MoveLeft", "Move left", key(Key::A), key(Key::LeftArrow), -1},
        {"MoveRight", "Move right", key(Key::D), key(Key::RightArrow), -1},
        {"Fire", "Fire", kMouseLeft, 0, pad(PadButton::RightTrigger)},
        {"Aim", "Aim (lock on and off)", kMouseRight, 0, pad(PadButton::LeftTrigger)},
        {"Jump", "Jump", key(Key::J), key(Key::Space), pad(PadButton::A)},
        {"Crouch", "Crouch", key(Key::LeftControl), 0, pad(PadButton::B)},
        {"Climb", "Climb", key(Key::C), 0, pad(PadButton::RightShoulder)},
        {"Reload", "Reload", key(Key::R), 0, pad(PadButton::X)},
        {"SwitchWeapon", "Switch gun", key(Key::X), 0, pad(PadButton::Y)},
        {"Scope", "Scope", key(Key::Z), 0, pad(PadButton::LeftShoulder)},
        {"View", "First/third person", key(Key::V), 0, pad(PadButton::RightStick)},
        {"Heal", "Use medikit", key(Key::H), 0, pad(PadButton::DpadUp)},
        {"Inventory", "Inventory", key(Key::I), key(Key::Tab), pad(PadButton::Back)},
        {"Car", "Enter/leave car", key(Key::F), 0, pad(PadButton::DpadDown)},
        {"CarBoost", "Car boost", key(Key::LeftShift), 0, pad(PadButton::RightShoulder)},
        {"CarLights", "Car lights", key(Key::L), 0, pad(PadButton::DpadLeft)},
    };
}

struct Table {
    std::vector<InputActions::Action> actions = defaults();
    std::set<std::string> unknownReported;
    bool captured = false;
};

Table& table() {
    static Table t;
    return t;
}

std::string prefKey(const std::string& action, int slot) { return "Bind" + action + (slot == 0 ? "" : "2"); }

bool codeValid(int code) {
    if (code > 0 && code < key(Key::Count)) return true;
    return code >= InputActions::kMouseBase && code <= InputActions::kMouseBase + 2;
}

struct Reader {
    bool (*key)(Key);
    bool (*mouse)(int);
    bool (*pad)(PadButton);
};

bool codeState(int code, const Reader& r) {
    if (code <= 0) return false;
    if (code >= InputActions::kMouseBase) return table().captured && r.mouse(code - InputActions::kMouseBase);
    return r.key(static_cast<Key>(code));
}

bool state(const std::string& name, const Reader& r) {
    const InputActions::Action* a = InputActions::find(name);
    if (!a) {
        if (table().unknownReported.insert(name).second) Log::write("Input: action \"" + name + "\" is not defined");
        return false;
    }
    if (codeState(a->primary, r) || codeState(a->secondary, r)) return true;
    return a->padButton >= 0 && r.pad(static_cast<PadButton>(a->padButton));
}

void store(const InputActions::Action& a) {
    Preferences::setString(prefKey(a.name, 0), InputActions::codeName(a.primary));
    Preferences::setString(prefKey(a.name, 1), InputActions::codeName(a.secondary));
}

} // namespace

const std::vector<InputActions::Action>& InputActions::actions() { return table().actions; }

const InputActions::Action* InputActions::find(const std::string& name) {
    for (const Action& a : table().actions)
        if (a.name == name) return &a;
    return nullptr;
}

bool InputActions::held(const std::string& name) {
    return state(name, {Input::getKey, Input::getMouseButton, Input::getPadButton});
}
bool InputActions::down(const std::string& name) {
    return state(name, {Input::getKeyDown, Input::getMouseButtonDown, Input::getPadButtonDown});
}
bool InputActions::up(const std::string& name) {
    return state(name, {Input::getKeyUp, Input::getMouseButtonUp, Input::getPadButtonUp});
}

glm::vec2 InputActions::keyboardMove() {
    const Reader keys{Input::getKey, Input::getMouseButton, [](PadButton) { return false; }};
    auto on = [&](const char* n) { return state(n, keys) ? 1.0f : 0.0f; };
    return {on("MoveRight") - on("MoveLeft"), on("MoveForward") - on("MoveBack")};
}

bool InputActions::rebind(const std::string& name, int slot, int code, std::string& error) {
    Action* target = nullptr;
    for (Action& a : table().actions)
        if (a.name == name) target = &a;
    if (!target) {
        error = "there is no action \"" + name + "\"";
        return false;
    }
    if (slot != 0 && slot != 1) {
        error = "an action has two bindings (0 and 1)";
        return false;
    }
    if (code != 0 && !codeValid(code)) {
        error = "that key cannot be bound";
        return false;
    }
    if (code != 0) {
        for (const Action& a : table().actions) {
            const bool same = &a == target;
            if ((a.primary == code && !(same && slot == 0)) || (a.secondary == code && !(same && slot == 1))) {
                error = displayName(code) + " is already bound to " + a.label;
                return false;
            }
        }
    }
    (slot == 0 ? target->primary : target->secondary) = code;
    store(*target);
    return true;
}

void InputActions::resetDefaults() {
    table().actions = defaults();
    for (const Action& a : table().actions) store(a);
}

void InputActions::load() {
    std::vector<Action> loaded = defaults();
    std::set<int> seen;
    std::string problem;
    for (Action& a : loaded) {
        for (int slot = 0; slot < 2 && problem.empty(); ++slot) {
            const std::string k = prefKey(a.name, slot);
            if (!Preferences::hasKey(k)) continue;
            const std::string text = Preferences::getString(k);
            const int code = codeFromName(text);
            if (!text.empty() && code == 0) {
                problem = k + " holds \"" + text + "\", which is no key";
                break;
            }
            (slot == 0 ? a.primary : a.secondary) = code;
        }
        for (int code : {a.primary, a.secondary}) {
            if (code != 0 && !seen.insert(code).second && problem.empty())
                problem = codeName(code) + " is bound to two actions";
        }
        if (!problem.empty()) break;
    }
    if (!problem.empty()) {
        Log::write("Input: the stored key bindings are damaged (" + problem + "); using the default bindings");
        table().actions = defaults();
        return;
    }
    table().actions = std::move(loaded);
}

std::string InputActions::codeName(int code) {
    if (code >= kMouseBase && code <= kMouseBase + 2) return "Mouse" + std::to_string(code - kMouseBase);
    if (code > 0 && code < key(Key::Count)) return keyName(static_cast<Key>(code));
    return "";
}

int InputActions::codeFromName(const std::string& name) {
    if (name.size() == 6 && name.rfind("Mouse", 0) == 0 && name[5] >= '0' && name[5] <= '2') return kMouseBase + (name[5] - '0');
    return key(keyFromName(name));
}

std::string InputActions::displayName(int code) {
    switch (code) {
    case 0: return "-";
    case kMouseBase: return "Left mouse button";
    case kMouseBase + 1: return "Right mouse button";
    case kMouseBase + 2: return "Middle mouse button";
    default: return codeName(code);
    }
}

void InputActions::setMouseCaptured(bool captured) { table().captured = captured; }
bool InputActions::mouseCaptured() { return table().captured; }

} // namespace sl
