/*
 * Keeps run-time pictures in one process-wide map by name, which both adding and finding go
 * through.
 */
#include "engine/render/SpriteImages.h"

#include <map>

namespace sl {

namespace {
std::map<std::string, SpriteImages::Image>& images() {
    static std::map<std::string, SpriteImages::Image> m;
    return m;
}
} // namespace

bool SpriteImages::add(const std::string& name, int width, int height, std::vector<std::uint8_t> rgba) {
    // Widening before multiplying keeps large sizes from overflowing int; a 2 x 2 picture needs 16
    // bytes.
    if (name.empty() || width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4u) return false;
    images()[name] = Image{width, height, std::move(rgba)};
    return true;
}

const SpriteImages::Image* SpriteImages::find(const std::string& name) {
    auto it = images().find(name);
    return it == images().end() ? nullptr : &it->second;
}

} // namespace sl
