/*
 * Writes RGBA pixels to a PNG and builds time-stamped names for such files.
 */
#include "engine/render/Screenshot.h"

#include "engine/scene/Log.h"

#include <stb_image_write.h>

#include <ctime>
#include <filesystem>
#include <system_error>

namespace sl {

bool Screenshot::savePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    // The product is formed in size_t so that large sizes do not overflow int; 2x2 pixels need
    // exactly 16 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4) {
        Log::write("render: screenshot has no pixels to save (" + std::to_string(width) + "x" + std::to_string(height) + ")");
        return false;
    }
    std::error_code ec;
    const std::filesystem::path p(path);
    // A bare file name has no folder to make. An error in ec is not reported here: the write below
    // then fails and logs.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::write("render: could not write screenshot " + path);
        return false;
    }
    return true;
}

std::string Screenshot::timedName(const std::string& dir) {
    static int counter = 0;
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "strikeline-%Y%m%d-%H%M%S", &tm);
    std::string name = dir + "/" + buf;
    std::error_code ec;
    // The counter runs for the whole process, so the first clash gets "-1" and the next one, in
    // whatever second, "-2".
    if (std::filesystem::exists(name + ".png", ec)) name += "-" + std::to_string(++counter);
    return name + ".png";
}

} // namespace sl
