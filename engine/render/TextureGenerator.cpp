/*
 * Paints the built-in pictures pixel by pixel from formulas and box lists, so they need no image
 * files. A name is first checked against the list, then each pixel centre goes through a chain of
 * name tests that sets a grey level and an alpha, which are written as RGBA bytes at the end.
 * Surface patterns vary the grey and stay opaque, while sprites mostly shape the alpha. The order
 * of the tests matters where a name also matches a later prefix.
 */
#include "engine/render/TextureGenerator.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cstdlib>
#include <cmath>

namespace sl {

namespace {

// Relies on unsigned wrap-around, so negative or large coordinates are fine. The low 16 bits are
// divided by 65535, giving 0 to 1 inclusive, and the same cell gives the same value on each call.
float hashNoise(int x, int y) {
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

// Blends the hashes of the four surrounding lattice points. The lattice wraps at `period`, which
// must not be zero, so the pattern tiles. The second modulo brings negatives into range: with
// period 8, -1 becomes 7.
float valueNoise(float x, float y, int period) {
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    auto n = [&](int a, int b) { return hashNoise(((a % period) + period) % period, ((b % period) + period) % period); };
    // Eases the blend so its slope is zero at lattice points and no creases show: 0.25 becomes
    // 0.15625.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float top = n(x0, y0) + (n(x0 + 1, y0) - n(x0, y0)) * sx;
    const float bot = n(x0, y0 + 1) + (n(x0 + 1, y0 + 1) - n(x0, y0 + 1)) * sx;
    return top + (bot - top) * sy;
}

struct Rect {
    float x0, y0, x1, y1; // 0..1, y down from the top of the picture
};

// Gun side views for the HUD's slot pictures, muzzle to the right: boxes of the silhouette.
bool inGun(const std::string& name, float x, float y) {
    static const std::vector<Rect> rifle{{0.04f, 0.40f, 0.30f, 0.58f}, {0.30f, 0.36f, 0.70f, 0.54f}, {0.70f, 0.42f, 0.97f, 0.48f},
                                         {0.40f, 0.54f, 0.48f, 0.78f}, {0.28f, 0.54f, 0.34f, 0.70f}, {0.60f, 0.30f, 0.64f, 0.36f}};
    static const std::vector<Rect> smg{{0.10f, 0.42f, 0.28f, 0.48f}, {0.28f, 0.36f, 0.72f, 0.54f}, {0.72f, 0.42f, 0.88f, 0.50f},
                                       {0.52f, 0.54f, 0.60f, 0.86f}, {0.34f, 0.54f, 0.41f, 0.72f}};
    static const std::vector<Rect> pistol{{0.22f, 0.32f, 0.80f, 0.46f}, {0.26f, 0.46f, 0.42f, 0.80f}, {0.42f, 0.46f, 0.52f, 0.54f}};
    static const std::vector<Rect> sniper{{0.02f, 0.42f, 0.26f, 0.58f}, {0.26f, 0.40f, 0.56f, 0.54f}, {0.56f, 0.44f, 0.99f, 0.49f},
                                          {0.30f, 0.28f, 0.52f, 0.36f}, {0.36f, 0.36f, 0.40f, 0.40f}, {0.46f, 0.36f, 0.50f, 0.40f},
                                          {0.30f, 0.54f, 0.36f, 0.70f}, {0.42f, 0.54f, 0.48f, 0.62f}};
    // A name that matches none of the first three gets the sniper's boxes.
    const std::vector<Rect>& r = name == "gun_rifle" ? rifle : name == "gun_smg" ? smg : name == "gun_pistol" ? pistol : sniper;
    // Edges count as inside, so boxes that share an edge join without a gap.
    for (const Rect& b : r)
        if (x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1) return true;
    return false;
}

// Item pictures for the inventory and pickup lists: boxes of the silhouette, like the guns.
bool inItem(const std::string& name, float x, float y) {
    static const std::vector<Rect> ammo{{0.14f, 0.30f, 0.26f, 0.78f}, {0.16f, 0.20f, 0.24f, 0.30f}, {0.34f, 0.30f, 0.46f, 0.78f},
                                        {0.36f, 0.20f, 0.44f, 0.30f}, {0.54f, 0.30f, 0.66f, 0.78f}, {0.56f, 0.20f, 0.64f, 0.30f},
                                        {0.74f, 0.30f, 0.86f, 0.78f}, {0.76f, 0.20f, 0.84f, 0.30f}};
    static const std::vector<Rect> medikit{{0.10f, 0.26f, 0.90f, 0.84f}, {0.36f, 0.16f, 0.64f, 0.26f}};
    static const std::vector<Rect> scope{{0.10f, 0.40f, 0.90f, 0.56f}, {0.04f, 0.34f, 0.20f, 0.62f}, {0.80f, 0.36f, 0.96f, 0.60f},
                                         {0.40f, 0.56f, 0.48f, 0.70f}, {0.56f, 0.56f, 0.64f, 0.70f}};
    static const std::vector<Rect> drink{{0.32f, 0.30f, 0.68f, 0.88f}, {0.42f, 0.14f, 0.58f, 0.30f}, {0.40f, 0.08f, 0.60f, 0.14f}};
    static const std::vector<Rect> key{{0.10f, 0.34f, 0.38f, 0.62f}, {0.38f, 0.44f, 0.92f, 0.52f}, {0.72f, 0.52f, 0.78f, 0.66f},
                                       {0.84f, 0.52f, 0.90f, 0.70f}};
    // A name that matches none of the others draws the key.
    const std::vector<Rect>& r = name == "item_ammo"      ? ammo
                                 : name == "item_medikit" ? medikit
                                 : name == "item_scope"   ? scope
                                 : name == "item_drink"   ? drink
                                                          : key;
    // The medikit's white cross is cut out of the box.
    if (name == "item_medikit" && ((x > 0.44f && x < 0.56f && y > 0.38f && y < 0.72f) || (y > 0.49f && y < 0.61f && x > 0.32f && x < 0.68f)))
        return false;
    for (const Rect& b : r)
        if (x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1) return true;
    return false;
}

} // namespace

// A name must be listed here before make accepts it. One listed without a branch in make comes out
// opaque white, which is how "white" is made.
const std::vector<std::string>& TextureGenerator::names() {
    static const std::vector<std::string> n{"checker",   "grid",      "noise",      "stripes",    "bricks",
                                            "dots",      "white",     "circle",     "ring",       "rounded",
                                            "gun_rifle", "gun_smg",   "gun_pistol", "gun_sniper", "gun_empty",    "scope",
                                            "item_ammo", "item_medikit", "item_scope", "item_drink", "item_key",  "clear",
                                            "arrow",     "arrow_45",  "arrow_90",   "arrow_135",  "arrow_180",
                                            "arrow_225", "arrow_270", "arrow_315"};
    return n;
}

bool TextureGenerator::make(const std::string& name, int size, std::vector<std::uint8_t>& rgba) {
    // Clearing first leaves the caller with no pixels when the name is refused.
    rgba.clear();
    if (std::find(names().begin(), names().end(), name) == names().end()) return false;
    // The buffer follows the clamped size, not the requested one: asking for 2 yields 4 x 4
    // pixels, 64 bytes.
    size = std::clamp(size, 4, 1024);
    rgba.resize(std::size_t(size) * std::size_t(size) * 4);
    const float s = float(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples lie at pixel centres, so u and v never reach 0 or 1: at size 4 they are
            // 0.125, 0.375, 0.625 and 0.875.
            const float u = (float(x) + 0.5f) / s, v = (float(y) + 0.5f) / s;
            float lum = 1.0f, alpha = 1.0f;
            if (name == "checker") {
                // Integer division gives a cell index from 0 to 7. At size 64, x = 10 and y = 0
                // fall in cells 1 and 0, an odd sum, so the pixel is white.
                lum = ((x * 8 / size) + (y * 8 / size)) % 2 ? 1.0f : 0.72f;
            } else if (name == "grid") {
                const float gu = std::fmod(u * 8, 1.0f), gv = std::fmod(v * 8, 1.0f);
                lum = (gu < 0.06f || gv < 0.06f) ? 0.6f : 1.0f;
            } else if (name == "noise") {
                // Each period equals the lattice cells across the picture, so both layers tile.
                // The weights add up to 1, which keeps the result within 0.75 to 1.
                lum = 0.75f + 0.25f * (0.6f * valueNoise(u * 8, v * 8, 8) + 0.4f * valueNoise(u * 32, v * 32, 32));
            } else if (name == "stripes") {
                lum = int(u * 8) % 2 ? 1.0f : 0.75f;
            } else if (name == "bricks") {
                const int row = int(v * 8);
                // Four bricks to a row, with odd rows shifted by half a brick: in row 1, u = 0.125
                // gives 0.5 + 0.5, which wraps to 0 and lands in a joint.
                const float bu = std::fmod(u * 4 + (row % 2 ? 0.5f : 0.0f), 1.0f), bv = std::fmod(v * 8, 1.0f);
                lum = (bu < 0.05f || bv < 0.1f) ? 0.55f : 0.9f + 0.1f * hashNoise(int(u * 4), row);
            } else if (name == "dots") {
                const float du = std::fmod(u * 8, 1.0f) - 0.5f, dv = std::fmod(v * 8, 1.0f) - 0.5f;
                // 0.09 is the square of the radius, 0.3 of a cell, which saves a square root.
                lum = du * du + dv * dv < 0.09f ? 0.7f : 1.0f;
            } else if (name == "circle" || name == "ring") {
                const float d = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
                // The distance is 1 at the middle of each side and grows by 2 / s per pixel, so
                // this edge softens the rim over about one pixel.
                const float edge = 2.0f / s;
                alpha = std::clamp((1.0f - d) / edge, 0.0f, 1.0f);
                // The ring is the disc with its inside faded out below a distance of 0.75.
                if (name == "ring") alpha *= std::clamp((d - 0.75f) / edge, 0.0f, 1.0f);
            } else if (name == "gun_empty") {
                // An empty weapon slot: a faint ghost of a rifle, so the slot reads as free.
                alpha = inGun("gun_rifle", u, 1.0f - v) ? 0.22f : 0.0f;
            } else if (name.rfind("gun_", 0) == 0) {
                // "gun_empty" has to be caught by the test above, or it would get the sniper's
                // boxes here. The flip of v is needed because the boxes measure y from the top
                // while row 0 is the bottom.
                alpha = inGun(name, u, 1.0f - v) ? 1.0f : 0.0f;
            } else if (name.rfind("item_", 0) == 0) {
                alpha = inItem(name, u, 1.0f - v) ? 1.0f : 0.0f;
            } else if (name == "scope") {
                // Dark all round a clear disc whose rim softens inwards.
                const float d = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
                lum = 0.0f;
                // Clear up to 0.9 and fully dark from 0.98; the corners lie beyond 1, so they are
                // dark as well.
                alpha = std::clamp((d - 0.9f) / 0.08f, 0.0f, 1.0f);
            } else if (name.rfind("arrow", 0) == 0) {
                // An arrowhead notched at its foot, pointing up as the UI draws it ("arrow") or
                // turned counter-clockwise by the degrees its name ends in, for markers that show
                // a direction in eight steps.
                const float turn = name.size() > 6 ? glm::radians(float(std::atoi(name.c_str() + 6))) : 0.0f;
                // Each pixel is turned back into the upright arrow's frame. For "arrow_90", cu =
                // -0.4 and cv = 0 give au = 0 and av = 0.9, close to the tip, so that arrow points
                // left.
                const float cu = u - 0.5f, cv = v - 0.5f, c = std::cos(turn), sn = std::sin(turn);
                const float au = cu * c + cv * sn, av = -cu * sn + cv * c + 0.5f; // into the upright arrow
                const float du = std::abs(au);
                // The half-width shrinks evenly from 0.4 at the foot to 0 at the tip; halfway up,
                // at av = 0.5, it is 0.2.
                const bool head = av >= 0.05f && av <= 0.95f && du <= 0.4f * (0.95f - av) / 0.9f;
                // The cut is 0.25 high on the axis and runs down to nothing at the foot's outer
                // corners, leaving two barbs.
                const bool notch = av < 0.05f + 0.25f * (1.0f - du / 0.4f);
                alpha = head && !notch ? 1.0f : 0.0f;
            } else if (name == "clear") {
                alpha = 0.0f;
            } else if (name == "rounded") {
                const float r = 0.25f;
                // Measures how far the pixel lies beyond an inner square, zero inside it. Only in
                // the corners are both parts positive, so only there does the border become an arc
                // of radius r.
                const float qx = std::max(std::abs(u - 0.5f) - (0.5f - r), 0.0f);
                const float qy = std::max(std::abs(v - 0.5f) - (0.5f - r), 0.0f);
                alpha = std::clamp((r - std::hypot(qx, qy)) / (2.0f / s), 0.0f, 1.0f);
            }
            std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4];
            p[0] = p[1] = p[2] = std::uint8_t(std::lround(std::clamp(lum, 0.0f, 1.0f) * 255));
            // Alpha needs no clamp because each branch keeps it within 0 to 1; the faint 0.22
            // becomes 56.
            p[3] = std::uint8_t(std::lround(alpha * 255));
        }
    return true;
}

} // namespace sl
