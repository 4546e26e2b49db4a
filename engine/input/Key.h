#pragma once

#include <string>

namespace sl {

// Keyboard keys the engine tracks. Names for level data and scripts: "A".."Z", "0".."9",
// "Space", "Escape", "Return", "Tab", "Backspace", "LeftShift", "RightShift", "LeftControl",
// "RightControl", "LeftAlt", "RightAlt", "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
// "F1".."F12". Letters are also accepted in lower case.
enum class Key : int {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Escape, Return, Tab, Backspace,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

// Key::None for an unknown name.
Key keyFromName(const std::string& name);
// "" for Key::None or an out-of-range value.
const char* keyName(Key k);

} // namespace sl
