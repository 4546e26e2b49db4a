/*
 * Maps keys to names and back through one table indexed by the key's value.
 */
#include "engine/input/Key.h"

#include <array>
#include <cctype>

namespace sl {

namespace {

// Entries stand in the order of the Key enum, so a new key needs its name at the same position;
// the empty string belongs to Key::None.
constexpr std::array<const char*, static_cast<int>(Key::Count)> kNames = {
    "",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
    "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Space", "Escape", "Return", "Tab", "Backspace",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};

} // namespace

Key keyFromName(const std::string& name) {
    if (name.empty()) return Key::None;
    std::string n = name;
    // Only one-character names change case: "a" finds "A", but "space" stays unknown.
    if (n.size() == 1) n[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(n[0])));
    for (int i = 1; i < static_cast<int>(Key::Count); ++i)
        if (n == kNames[i]) return static_cast<Key>(i);
    return Key::None;
}

const char* keyName(Key k) {
    const int i = static_cast<int>(k);
    if (i <= 0 || i >= static_cast<int>(Key::Count)) return "";
    return kNames[i];
}

} // namespace sl
