#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace sl {

// A TrueType font baked into a one-channel atlas (printable ASCII) with stb_truetype.
// Characters outside 32..126 draw as '?'.
class Font {
public:
    struct GlyphQuad {
        glm::vec2 p0, p1;   // pixels, y down from the baseline origin
        glm::vec2 uv0, uv1;
    };

    // Loads and bakes at `pixelHeight` (8..128); false with a log line when the file is missing
    // or not a font.
    bool load(const std::string& path, float pixelHeight = 32.0f);
    bool loaded() const { return !mAtlas.empty(); }
    // The font shipped in data/fonts, else the one the setup script installs.
    static std::string defaultPath();

    float pixelHeight() const { return mPixelHeight; }
    float ascent() const { return mAscent; }
    int atlasSize() const { return mAtlasSize; }
    const std::vector<std::uint8_t>& atlas() const { return mAtlas; }

    // Width of a line in pixels at the baked size.
    float measure(const std::string& text) const;
    // The quad of one character with the pen at x (advanced past it); false for a blank.
    bool glyph(char c, float& penX, GlyphQuad& out) const;

private:
    std::vector<std::uint8_t> mAtlas;
    std::vector<std::uint8_t> mBakedChars; // stbtt_bakedchar[95], kept opaque here
    int mAtlasSize = 512;
    float mPixelHeight = 32;
    float mAscent = 24;
};

} // namespace sl
