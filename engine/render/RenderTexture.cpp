/*
 * Keeps one process-wide table of sizes by name. No GPU object is made here; the renderer reads
 * the sizes and makes the targets.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <map>

namespace sl {

namespace {
// A function-local static is built on first use, so declare() also works during static
// initialisation of other files.
std::map<std::string, std::pair<int, int>>& table() {
    static std::map<std::string, std::pair<int, int>> t;
    return t;
}
} // namespace

void RenderTexture::declare(const std::string& name, int width, int height) {
    if (name.empty()) return;
    table()[name] = {std::clamp(width, 16, 4096), std::clamp(height, 16, 4096)};
}

bool RenderTexture::exists(const std::string& name) { return table().count(name) != 0; }

bool RenderTexture::size(const std::string& name, int& width, int& height) {
    auto it = table().find(name);
    if (it == table().end()) return false;
    width = it->second.first;
    height = it->second.second;
    return true;
}

std::vector<std::string> RenderTexture::names() {
    std::vector<std::string> out;
    for (auto& [n, s] : table()) out.push_back(n);
    return out;
}

} // namespace sl
