/*
 * Bakes the printable ASCII characters of a TrueType file into a square one-byte atlas and answers
 * layout questions from the baked table. Until load succeeds, measure gives 0 and glyph gives
 * false. To lay out a line, a caller passes the same penX to glyph for each character, and measure
 * adds up the same advances beforehand for alignment.
 */
#include "engine/render/Font.h"

#include "engine/scene/AppPaths.h"
#include "engine/scene/Log.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace sl {

namespace {
constexpr int kFirst = 32, kCount = 95;
const stbtt_bakedchar* chars(const std::vector<std::uint8_t>& v) {
    return reinterpret_cast<const stbtt_bakedchar*>(v.data());
}
int indexOf(char c) {
    // The cast matters because plain char may be signed. 'A' gives 65 - 32 = 33, while byte 233
    // gives 201, which is out of range and becomes '?'. A multi-byte UTF-8 character therefore
    // shows one '?' per byte.
    const int i = int(static_cast<unsigned char>(c)) - kFirst;
    return i >= 0 && i < kCount ? i : '?' - kFirst;
}
} // namespace

std::string Font::defaultPath() {
    const std::string shipped = AppPaths::dataRoot() + "/fonts/DejaVuSans.ttf";
    if (std::ifstream(shipped).good()) return shipped;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

bool Font::load(const std::string& path, float pixelHeight) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::write("render: font file not found: " + path);
        return false;
    }
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // The size is tested first because stb_truetype is given no length and would read beyond a
    // tiny buffer.
    if (ttf.size() < 12 || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        Log::write("render: not a TrueType font: " + path);
        return false;
    }
    mPixelHeight = std::clamp(pixelHeight, 8.0f, 128.0f);
    // A height of exactly 48 still uses the 512 atlas.
    mAtlasSize = mPixelHeight > 48 ? 1024 : 512;
    mAtlas.assign(std::size_t(mAtlasSize) * std::size_t(mAtlasSize), 0);
    mBakedChars.assign(sizeof(stbtt_bakedchar) * kCount, 0);
    const int rows = stbtt_BakeFontBitmap(ttf.data(), 0, mPixelHeight, mAtlas.data(), mAtlasSize, mAtlasSize, kFirst,
                                          kCount, reinterpret_cast<stbtt_bakedchar*>(mBakedChars.data()));
    if (rows == 0) {
        Log::write("render: could not bake font " + path);
        // An empty atlas is what makes loaded() false. The earlier failures return before touching
        // any member, so a font loaded before stays usable after them.
        mAtlas.clear();
        return false;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    mAscent = float(ascent) * stbtt_ScaleForPixelHeight(&info, mPixelHeight);
    return true;
}

float Font::measure(const std::string& text) const {
    if (!loaded()) return 0;
    float w = 0;
    for (char c : text) w += chars(mBakedChars)[indexOf(c)].xadvance;
    return w;
}

bool Font::glyph(char c, float& penX, GlyphQuad& out) const {
    if (!loaded()) return false;
    stbtt_aligned_quad q;
    float y = 0;
    // This runs before the blank test because it also advances penX, which a space needs too.
    stbtt_GetBakedQuad(chars(mBakedChars), mAtlasSize, mAtlasSize, indexOf(c), &penX, &y, &q, 1);
    if (c == ' ') return false;
    out.p0 = {q.x0, q.y0};
    out.p1 = {q.x1, q.y1};
    out.uv0 = {q.s0, q.t0};
    out.uv1 = {q.s1, q.t1};
    return true;
}

} // namespace sl
