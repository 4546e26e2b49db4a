#pragma once

#include <glm/vec2.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace sl {

class PrefStore;
struct InputActionsTable;

// The desktop's named actions and the keys they are bound to. Game code asks for an action
// ("Jump", "Crouch", ...) instead of a key, so that the player can rebind it; on-screen controls
// carry an ActionButton naming the action that presses them. Each action has a primary and a
// secondary binding (a key, or a mouse button for Fire and Aim) and a fixed gamepad button.
//
// Bindings live in a text file of their own, the player's control configuration (BindingsFile:
// "Jump = J, Space", a key name of sl::Key or "Mouse0".."Mouse2" per slot, an empty slot
// unbound), bindings.ini in AppPaths::configDir() for the windowed game. open() reads it; a file
// that cannot be read, or that names an unknown action or key or gives one key to two actions,
// is renamed aside and replaced by the defaults with one log line naming the line at fault.
// rebind() and resetDefaults() rewrite the file at once. Without a file (openInMemory(): the
// headless runner, recordings, tests) the table starts from the defaults and is kept in memory.
//
// Bindings from before the file existed were text keys of the preference store ("BindJump",
// "BindJump2"). When open() finds no file it carries those over into a new one and then removes
// them, so that deleting the file later gives the defaults rather than the old keys back.
//
// Mouse bindings count only while the window has captured the mouse for play (in menus the
// mouse is the pointer, and a click must not fire).
//
// An action belongs to a context: on foot, driving, or both. While the game is in one context
// the actions of the other read as never pressed, so one key may mean one thing on foot and
// another in a car (G picks up on foot and flips the car when driving): two actions may share a
// key only when one is for on foot and the other for driving.
//
// One table per runtime (Runtime::actions(), provided by EngineServices), starting from the
// defaults in memory. Input reads the move actions and the mouse capture of the table built last
// (Input::useActions), for its "Move X"/"Move Y" axes and the mouse's button 0.
class InputActions {
public:
    InputActions();
    ~InputActions();
    InputActions(const InputActions&) = delete;
    InputActions& operator=(const InputActions&) = delete;

    enum class Context { Always, OnFoot, Driving };
    struct Action {
        std::string name;   // "Jump"
        std::string label;  // "Jump" as the controls screen shows it
        int primary = 0, secondary = 0;  // input codes (0 = unbound)
        int padButton = -1;              // a PadButton, or -1
        Context context = Context::Always;
    };
    static constexpr int kMouseBase = 1000; // codes kMouseBase + 0..2 are the mouse buttons

    // Every action in the order of the controls screen.
    const std::vector<Action>& actions() const;
    const Action* find(const std::string& name) const;

    // This frame's state of an action: any of its bindings held / went down / went up. An
    // unknown action reads false (and logs once).
    bool held(const std::string& name) const;
    bool down(const std::string& name) const;
    bool up(const std::string& name) const;
    // The move actions as a direction (x right, y forward), each axis -1..1.
    glm::vec2 keyboardMove() const;

    // Whether two actions may share a key: only one for on foot with one for driving.
    static bool canShareKey(const Action& a, const Action& b);
    // What the player is doing now: OnFoot (the start of every level) or Driving. Always
    // counts as OnFoot.
    void setContext(Context c);
    Context context() const;

    // Binds `code` to the action's slot (0 primary, 1 secondary). Refuses, with `error` naming the
    // other action, a code that another action it cannot share keys with (or the other slot)
    // already holds; refuses unknown
    // actions and codes, and Escape and Backspace (the controls screen's own keys, refused in the
    // file too). 0 unbinds the slot. With a file, the change is made under the file's lock to the
    // table the file holds at that moment (another game may share it), which this game then
    // takes over, and only this one binding is changed.
    bool rebind(const std::string& name, int slot, int code, std::string& error);
    void resetDefaults();

    // Reads the table from `file` (see above), or from the old preference keys of `oldKeys` into a
    // new file when there is none. At start-up and between runs only.
    void open(const std::filesystem::path& file, PrefStore& oldKeys);
    // The defaults, kept in memory only; the preference store and the disk are not touched.
    void openInMemory();
    // bindings.ini in AppPaths::configDir(); empty when there is no home folder to put it in.
    static std::filesystem::path defaultPath();
    // The file the table is kept in; empty while in memory.
    const std::filesystem::path& file() const;

    static std::string codeName(int code);      // "J", "Mouse0", "" for 0
    static int codeFromName(const std::string& name);  // 0 for "" or unknown
    static std::string displayName(int code);  // "J", "Left mouse button", "-" for unbound

    // Counts every change of the table (a rebind, a reset, a file read): whoever shows the bound
    // keys rebuilds its text only when this differs from what it saw last.
    unsigned revision() const;

    void setMouseCaptured(bool captured);
    bool mouseCaptured() const;

private:
    std::unique_ptr<InputActionsTable> mTable;
};

} // namespace sl
