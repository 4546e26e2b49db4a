#pragma once

#include <glm/vec2.hpp>

#include <string>
#include <vector>

namespace sl {

// The desktop's named actions and the keys they are bound to. Game code asks for an action
// ("Jump", "Crouch", ...) instead of a key, so that the player can rebind it; on-screen controls
// carry an ActionButton naming the action that presses them. Each action has a primary and a
// secondary binding (a key, or a mouse button for Fire and Aim) and a fixed gamepad button.
//
// Bindings live in the preference store as text, one key per action and slot ("BindJump" and
// "BindJump2" = "J", a key name of sl::Key or "Mouse0".."Mouse2"; "" = unbound). load() reads
// them; a table that is damaged (an unknown name, or one key on two actions) is replaced by the
// defaults with one log line. rebind() and resetDefaults() write through at once.
//
// Mouse bindings count only while the window has captured the mouse for play (in menus the
// mouse is the pointer, and a click must not fire).
class InputActions {
public:
    struct Action {
        std::string name;   // "Jump"
        std::string label;  // "Jump" as the controls screen shows it
        int primary = 0, secondary = 0;  // input codes (0 = unbound)
        int padButton = -1;              // a PadButton, or -1
    };
    static constexpr int kMouseBase = 1000; // codes kMouseBase + 0..2 are the mouse buttons

    // Every action in the order of the controls screen.
    static const std::vector<Action>& actions();
    static const Action* find(const std::string& name);

    // This frame's state of an action: any of its bindings held / went down / went up. An
    // unknown action reads false (and logs once).
    static bool held(const std::string& name);
    static bool down(const std::string& name);
    static bool up(const std::string& name);
    // The move actions as a direction (x right, y forward), each axis -1..1.
    static glm::vec2 keyboardMove();

    // Binds `code` to the action's slot (0 primary, 1 secondary). Refuses, with `error` naming the
    // other action, a code that another action (or the other slot) already holds; refuses unknown
    // actions and codes. 0 unbinds the slot.
    static bool rebind(const std::string& name, int slot, int code, std::string& error);
    static void resetDefaults();
    static void load();

    static std::string codeName(int code);      // "J", "Mouse0", "" for 0
    static int codeFromName(const std::string& name);  // 0 for "" or unknown
    static std::string displayName(int code);  // "J", "Left mouse button", "-" for unbound

    static void setMouseCaptured(bool captured);
    static bool mouseCaptured();
};

} // namespace sl
