#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sl {

// Makes the built-in RGBA8 textures by name, size x size pixels (white-based so that the
// material colour tints them): "checker", "grid", "noise", "stripes", "bricks", "dots" for
// surfaces and "white", "circle", "ring", "rounded" for UI sprites, "gun_rifle", "gun_smg",
// "gun_pistol", "gun_sniper" (side views), "gun_empty" (a faint rifle: an empty weapon slot),
// "scope" (dark round a clear disc) and "clear" (nothing: a picture with nothing to show) for the HUD.
class TextureGenerator {
public:
    static const std::vector<std::string>& names();
    // False (and no pixels) for an unknown name.
    static bool make(const std::string& name, int size, std::vector<std::uint8_t>& rgba);
};

} // namespace sl
