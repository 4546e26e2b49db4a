#pragma once

#include <string>

namespace sl {

// Why a level or prefab did not load: the file, the object path and the field it stopped at.
struct LoadError {
    std::string file;    // data-relative where possible
    std::string object;  // "/Player/Camera", empty for the file itself
    std::string field;   // "Myplayer.speed", "position", "prefab"... empty when it does not apply
    std::string message;

    // "levels/a.json: /Player: Myplayer.speed: expected a number, got a string"
    std::string text() const;
};

} // namespace sl
