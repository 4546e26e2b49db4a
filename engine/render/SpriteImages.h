#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sl {

// Pictures made or loaded at run time that UI images and materials can name as their sprite or
// texture (for example the house advertisements' pictures). RGBA8, rows bottom first.
class SpriteImages {
public:
    struct Image {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
    };
    // Adds or replaces a picture; false for an empty name or pixels that do not match the size.
    static bool add(const std::string& name, int width, int height, std::vector<std::uint8_t> rgba);
    static const Image* find(const std::string& name);
    static bool exists(const std::string& name) { return find(name) != nullptr; }
};

} // namespace sl
