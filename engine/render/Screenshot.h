#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sl {

// PNG files of rendered frames.
class Screenshot {
public:
    // rgba: width x height pixels, top row first. Makes missing parent folders. False with a log
    // line when the size does not match or the file cannot be written.
    static bool savePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
    // "<dir>/strikeline-YYYYmmdd-HHMMSS.png" for the local time now (a counter keeps names of
    // one second apart).
    static std::string timedName(const std::string& dir);
};

} // namespace sl
