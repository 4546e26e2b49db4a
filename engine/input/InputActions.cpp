#include "engine/input/InputActions.h"

#include "engine/input/BindingsFile.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/AppPaths.h"
#include "engine/scene/Log.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>

namespace sl {

namespace {

constexpr int key(Key k) { return static_cast<int>(k); }
constexpr int pad(PadButton b) { return static_cast<int>(b); }
constexpr int kMouseLeft = InputActions::kMouseBase + 0, kMouseRight = InputActions::kMouseBase + 1;

// The defaults: the keys the game's desktop controls have always used (J jumps, C climbs, X
// switches guns, R reloads), W A S D and the arrows to move, the mouse to fire and aim; in a car
// G flips it, E switches a police car's lights and R asks to restart, which on foot pick up and
// reload.
std::vector<InputActions::Action> defaults() {
    using C = InputActions::Context;
    return {
        {"MoveForward", "Move forward, drive", key(Key::W), key(Key::UpArrow), -1, C::Always},
        {"MoveBack", "Move back, brake", key(Key::S), key(Key::DownArrow), -1, C::Always},
        {"MoveLeft", "Move left, steer left", key(Key::A), key(Key::LeftArrow), -1, C::Always},
        {"MoveRight", "Move right, steer right", key(Key::D), key(Key::RightArrow), -1, C::Always},
        {"Fire", "Fire", kMouseLeft, 0, pad(PadButton::RightTrigger), C::OnFoot},
        {"Aim", "Aim (lock on and off)", kMouseRight, 0, pad(PadButton::LeftTrigger), C::OnFoot},
        {"Jump", "Jump, swim up, hand brake", key(Key::J), key(Key::Space), pad(PadButton::A), C::Always},
        {"Crouch", "Crouch, dive", key(Key::LeftControl), 0, pad(PadButton::B), C::OnFoot},
        {"Climb", "Climb", key(Key::C), 0, pad(PadButton::RightShoulder), C::OnFoot},
        {"Reload", "Reload", key(Key::R), 0, pad(PadButton::X), C::OnFoot},
        {"SwitchWeapon", "Switch gun", key(Key::X), 0, pad(PadButton::Y), C::OnFoot},
        {"Scope", "Scope", key(Key::Z), 0, pad(PadButton::LeftShoulder), C::OnFoot},
        {"View", "First/third person", key(Key::V), 0, pad(PadButton::RightStick), C::OnFoot},
        {"Heal", "Use medikit", key(Key::H), 0, pad(PadButton::DpadUp), C::OnFoot},
        {"Inventory", "Inventory", key(Key::I), key(Key::Tab), pad(PadButton::Back), C::OnFoot},
        {"PickUp", "Pick up", key(Key::G), 0, pad(PadButton::DpadRight), C::OnFoot},
        {"Car", "Enter/leave car", key(Key::F), 0, pad(PadButton::DpadDown), C::Always},
        {"CarBoost", "Car boost", key(Key::LeftShift), 0, pad(PadButton::RightShoulder), C::Driving},
        {"CarLights", "Car lights", key(Key::L), 0, pad(PadButton::DpadLeft), C::Driving},
        {"CarFlip", "Car flip upright", key(Key::G), 0, pad(PadButton::DpadRight), C::Driving},
        {"CarSiren", "Car police lights", key(Key::E), 0, pad(PadButton::LeftShoulder), C::Driving},
        {"CarRestart", "Car restart level", key(Key::R), 0, pad(PadButton::X), C::Driving},
        // The ? button: with the mouse captured for looking, a key is how a desktop asks.
        {"Objective", "Show the objective", key(Key::O), 0, -1, C::Always},
    };
}

} // namespace

struct InputActionsTable {
    std::vector<InputActions::Action> actions = defaults();
    std::set<std::string> unknownReported;
    std::filesystem::path file; // empty: kept in memory
    bool captured = false;
    unsigned revision = 0;
    InputActions::Context context = InputActions::Context::OnFoot;
};

namespace {

using Table = InputActionsTable;

const InputActions::Action* findIn(const Table& t, const std::string& name) {
    for (const InputActions::Action& a : t.actions)
        if (a.name == name) return &a;
    return nullptr;
}

std::string prefKey(const std::string& action, int slot) { return "Bind" + action + (slot == 0 ? "" : "2"); }

bool codeValid(int code) {
    if (code > 0 && code < key(Key::Count)) return true;
    return code >= InputActions::kMouseBase && code <= InputActions::kMouseBase + 2;
}

// The keys the controls screen keeps for itself; "" for the others.
std::string reservedWhy(int code) {
    if (code == key(Key::Escape)) return "Escape cannot be bound: it goes back (and cancels a change of key)";
    if (code == key(Key::Backspace)) return "Backspace cannot be bound: it clears a key on the controls screen";
    return "";
}

struct Reader {
    bool (*key)(Key);
    bool (*mouse)(int);
    bool (*pad)(PadButton);
};

bool codeState(const Table& t, int code, const Reader& r) {
    if (code <= 0) return false;
    if (code >= InputActions::kMouseBase) return t.captured && r.mouse(code - InputActions::kMouseBase);
    return r.key(static_cast<Key>(code));
}

bool state(Table& t, const std::string& name, const Reader& r) {
    const InputActions::Action* a = findIn(t, name);
    if (!a) {
        if (t.unknownReported.insert(name).second) Log::write("Input: action \"" + name + "\" is not defined");
        return false;
    }
    if (a->context != InputActions::Context::Always && a->context != t.context) return false;
    if (codeState(t, a->primary, r) || codeState(t, a->secondary, r)) return true;
    return a->padButton >= 0 && r.pad(static_cast<PadButton>(a->padButton));
}

// A key name as the player may have typed it into the file: the exact name, else the same
// name in other letter case ("space" for Space).
int codeFromTypedName(const std::string& text) {
    if (const int code = InputActions::codeFromName(text)) return code;
    auto lower = [](std::string v) {
        std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return v;
    };
    const std::string wanted = lower(text);
    for (int code = 1; code < key(Key::Count); ++code)
        if (lower(InputActions::codeName(code)) == wanted) return code;
    for (int code = InputActions::kMouseBase; code <= InputActions::kMouseBase + 2; ++code)
        if (lower(InputActions::codeName(code)) == wanted) return code;
    return 0;
}

// The one rule every source of a table keeps: no key on two actions that can be pressed in the
// same context (nor on both slots of one). Returns the problem, or "".
std::string findConflict(const std::vector<InputActions::Action>& actions) {
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const InputActions::Action& a = actions[i];
        if (a.primary != 0 && a.primary == a.secondary) return InputActions::codeName(a.primary) + " is bound to two actions";
        for (std::size_t j = i + 1; j < actions.size(); ++j) {
            const InputActions::Action& b = actions[j];
            if (InputActions::canShareKey(a, b)) continue;
            for (int code : {a.primary, a.secondary})
                if (code != 0 && (code == b.primary || code == b.secondary))
                    return InputActions::codeName(code) + " is bound to two actions";
        }
    }
    return "";
}

// Which action of `actions` (other than `self`) holds `code` and cannot share it with `self`;
// null for none.
const InputActions::Action* holderOf(const std::vector<InputActions::Action>& actions, int code,
                                     const InputActions::Action& self) {
    for (const InputActions::Action& a : actions)
        if (&a != &self && (a.primary == code || a.secondary == code) && !InputActions::canShareKey(a, self)) return &a;
    return nullptr;
}

// The file's lines over the defaults. An action the file leaves out keeps its default keys,
// except those the file has given to another action (a newer game may add actions to an older
// file). Returns the first problem, naming its line, or "".
std::string fromEntries(const std::vector<BindingsFile::Entry>& entries, std::vector<InputActions::Action>& out) {
    out = defaults();
    std::set<std::string> listed;
    std::vector<std::pair<int, const InputActions::Action*>> used; // code, the action that took it
    auto takenFrom = [&](int code, const InputActions::Action& self) -> const InputActions::Action* {
        for (const auto& [c, a] : used)
            if (c == code && (a == &self || !InputActions::canShareKey(*a, self))) return a;
        return nullptr;
    };
    for (const BindingsFile::Entry& e : entries) {
        const std::string at = "line " + std::to_string(e.line) + ": ";
        auto it = std::find_if(out.begin(), out.end(), [&](const InputActions::Action& a) { return a.name == e.action; });
        if (it == out.end()) return at + "\"" + e.action + "\" is no action";
        int codes[2] = {0, 0};
        const std::string* names[2] = {&e.primary, &e.secondary};
        for (int slot = 0; slot < 2; ++slot) {
            if (names[slot]->empty()) continue;
            codes[slot] = codeFromTypedName(*names[slot]);
            if (codes[slot] == 0) return at + "\"" + *names[slot] + "\" is no key name";
            if (const std::string why = reservedWhy(codes[slot]); !why.empty()) return at + why;
            if (const InputActions::Action* other = takenFrom(codes[slot], *it))
                return at + InputActions::codeName(codes[slot]) + " is already bound to " + other->name;
            used.emplace_back(codes[slot], &*it);
        }
        it->primary = codes[0];
        it->secondary = codes[1];
        listed.insert(e.action);
    }
    for (InputActions::Action& a : out) {
        if (listed.count(a.name)) continue;
        for (int* code : {&a.primary, &a.secondary}) {
            if (*code == 0) continue;
            if (takenFrom(*code, a)) *code = 0;
            else used.emplace_back(*code, &a);
        }
    }
    return "";
}

std::vector<BindingsFile::Entry> toEntries(const std::vector<InputActions::Action>& actions) {
    std::vector<BindingsFile::Entry> entries;
    for (const InputActions::Action& a : actions)
        entries.push_back({a.name, InputActions::codeName(a.primary), InputActions::codeName(a.secondary), a.label, 0});
    return entries;
}

bool writeTable(const Table& t, const BindingsFile& file) {
    std::string error;
    if (file.write(toEntries(t.actions), error)) return true;
    Log::write("Input: the key bindings could not be saved (" + error + "); they last for this session");
    return false;
}

// Writes the whole table (defaults, a reset, a carried-over store) under the file's lock.
bool save(const Table& t) {
    if (t.file.empty()) return true;
    const BindingsFile file(t.file);
    const BindingsFile::Lock lock(file);
    return writeTable(t, file);
}

// What another game sharing the file has stored there since this one read it: the file's table
// when it reads and makes sense. Otherwise the caller keeps its own table; a file that has
// become unusable meanwhile (edited by hand) is moved aside first, as at start, so that the
// write does not destroy it.
bool readShared(const BindingsFile& file, std::vector<InputActions::Action>& out) {
    std::vector<BindingsFile::Entry> entries;
    std::string problem;
    const BindingsFile::Status status = file.read(entries, problem);
    if (status == BindingsFile::Status::Missing) return false;
    if (status == BindingsFile::Status::Read && (problem = fromEntries(entries, out)).empty()) return true;
    std::string error;
    const std::filesystem::path aside = file.setAside(error);
    Log::write("Input: the key bindings in " + file.path().string() + " can no longer be used (" + problem + ")" +
               (aside.empty() ? "; could not move it aside (" + error + ")" : "; moved it to " + aside.string()));
    return false;
}

// The bindings of the preference store's "Bind<Action>"/"Bind<Action>2" keys over the
// defaults, with the rules those keys always had. An action with no stored key keeps its
// defaults except those stored for another action, as with the file (an action added since the
// keys were stored must not make them read as damaged). False when there were none.
bool fromOldKeys(PrefStore& prefs, std::vector<InputActions::Action>& out, std::string& problem) {
    out = defaults();
    bool any = false;
    std::vector<InputActions::Action> stored;
    for (InputActions::Action& a : out) {
        bool has = false;
        for (int slot = 0; slot < 2; ++slot) {
            const std::string k = prefKey(a.name, slot);
            if (!prefs.hasKey(k)) continue;
            any = has = true;
            const std::string text = prefs.getString(k);
            const int code = InputActions::codeFromName(text);
            if (!text.empty() && code == 0 && problem.empty()) problem = k + " holds \"" + text + "\", which is no key";
            (slot == 0 ? a.primary : a.secondary) = code;
        }
        if (has) stored.push_back(a);
    }
    if (problem.empty()) problem = findConflict(stored);
    if (problem.empty()) {
        for (InputActions::Action& a : out) {
            if (std::any_of(stored.begin(), stored.end(), [&](const InputActions::Action& s) { return s.name == a.name; }))
                continue;
            for (int* code : {&a.primary, &a.secondary})
                if (*code != 0 && holderOf(stored, *code, a)) *code = 0;
        }
        problem = findConflict(out);
    }
    if (!problem.empty()) out = defaults();
    return any;
}

void carryOver(Table& t, PrefStore& prefs) {
    std::string problem;
    const bool any = fromOldKeys(prefs, t.actions, problem);
    if (!save(t)) return; // the old keys stay until a file holds them
    if (!any) return;
    for (const InputActions::Action& a : t.actions)
        for (int slot = 0; slot < 2; ++slot) prefs.deleteKey(prefKey(a.name, slot));
    if (problem.empty())
        Log::write("Input: moved the key bindings from the preference store into " + t.file.string());
    else
        Log::write("Input: the key bindings in the preference store were damaged (" + problem + "); wrote the default bindings to " +
                   t.file.string());
}

} // namespace

InputActions::InputActions() : mTable(std::make_unique<Table>()) { Input::useActions(this); }

InputActions::~InputActions() { Input::forgetActions(this); }

const std::vector<InputActions::Action>& InputActions::actions() const { return mTable->actions; }

const InputActions::Action* InputActions::find(const std::string& name) const { return findIn(*mTable, name); }

bool InputActions::held(const std::string& name) const {
    return state(*mTable, name, {Input::getKey, Input::getMouseButton, Input::getPadButton});
}
bool InputActions::down(const std::string& name) const {
    return state(*mTable, name, {Input::getKeyDown, Input::getMouseButtonDown, Input::getPadButtonDown});
}
bool InputActions::up(const std::string& name) const {
    return state(*mTable, name, {Input::getKeyUp, Input::getMouseButtonUp, Input::getPadButtonUp});
}

glm::vec2 InputActions::keyboardMove() const {
    const Reader keys{Input::getKey, Input::getMouseButton, [](PadButton) { return false; }};
    auto on = [&](const char* n) { return state(*mTable, n, keys) ? 1.0f : 0.0f; };
    return {on("MoveRight") - on("MoveLeft"), on("MoveForward") - on("MoveBack")};
}

bool InputActions::rebind(const std::string& name, int slot, int code, std::string& error) {
    Action* target = nullptr;
    for (Action& a : mTable->actions)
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
    if (const std::string why = reservedWhy(code); !why.empty()) {
        error = why;
        return false;
    }
    Table& t = *mTable;
    // Another game may share the file: under its lock, start from what the file holds now and
    // change only this one binding, so that nothing the other game stored is put back.
    std::optional<BindingsFile> file;
    std::optional<BindingsFile::Lock> lock;
    if (!t.file.empty()) {
        file.emplace(t.file);
        lock.emplace(*file);
        std::vector<Action> shared;
        if (readShared(*file, shared)) t.actions = std::move(shared);
        ++t.revision; // what another game stored is in the table now
    }
    for (Action& a : t.actions)
        if (a.name == name) target = &a;
    if (code != 0) {
        if ((slot == 0 ? target->secondary : target->primary) == code) {
            error = displayName(code) + " is already bound to " + target->label;
            return false;
        }
        if (const Action* other = holderOf(t.actions, code, *target)) {
            error = displayName(code) + " is already bound to " + other->label;
            return false;
        }
    }
    (slot == 0 ? target->primary : target->secondary) = code;
    ++t.revision;
    if (file) writeTable(t, *file);
    return true;
}

void InputActions::resetDefaults() {
    mTable->actions = defaults();
    ++mTable->revision;
    save(*mTable);
}

void InputActions::openInMemory() {
    mTable->file.clear();
    mTable->actions = defaults();
    mTable->context = Context::OnFoot;
    ++mTable->revision;
}

void InputActions::open(const std::filesystem::path& path, PrefStore& oldKeys) {
    Table& t = *mTable;
    t.file = path;
    t.actions = defaults();
    t.context = Context::OnFoot;
    ++t.revision; // one count for whatever open() does to the table
    if (path.empty()) {
        Log::write("Input: there is no folder for the key bindings; they last for this session");
        return;
    }
    const BindingsFile file(path);
    std::vector<BindingsFile::Entry> entries;
    std::string problem;
    switch (file.read(entries, problem)) {
    case BindingsFile::Status::Missing: carryOver(t, oldKeys); return;
    case BindingsFile::Status::Read: {
        std::vector<Action> loaded;
        problem = fromEntries(entries, loaded);
        if (problem.empty()) {
            t.actions = std::move(loaded);
            return;
        }
        break;
    }
    case BindingsFile::Status::Damaged:
    case BindingsFile::Status::Unreadable: break;
    }
    std::string error;
    const std::filesystem::path aside = file.setAside(error);
    if (aside.empty()) {
        // Never overwrite what the player wrote: this session plays with the defaults.
        Log::write("Input: cannot use the key bindings in " + path.string() + " (" + problem + ") and could not move it aside (" +
                   error + "); using the default bindings for this session");
        t.file.clear();
        return;
    }
    Log::write("Input: cannot use the key bindings in " + path.string() + " (" + problem + "); moved it to " + aside.string() +
               " and wrote the default bindings");
    save(t);
}

std::filesystem::path InputActions::defaultPath() {
    const std::string dir = AppPaths::configDir();
    if (dir.empty()) return {};
    return std::filesystem::path(dir) / "bindings.ini";
}

const std::filesystem::path& InputActions::file() const { return mTable->file; }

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

unsigned InputActions::revision() const { return mTable->revision; }

bool InputActions::canShareKey(const Action& a, const Action& b) {
    return (a.context == Context::OnFoot && b.context == Context::Driving) ||
           (a.context == Context::Driving && b.context == Context::OnFoot);
}

void InputActions::setContext(Context c) { mTable->context = c == Context::Always ? Context::OnFoot : c; }
InputActions::Context InputActions::context() const { return mTable->context; }

void InputActions::setMouseCaptured(bool captured) { mTable->captured = captured; }
bool InputActions::mouseCaptured() const { return mTable->captured; }

} // namespace sl
