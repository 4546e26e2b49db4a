#include "engine/render/Screenshot.h"

#include "engine/scene/Log.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace sl {

bool Screenshot::savePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4) {
        Log::write("render: screenshot has no pixels to save (" + std::to_string(width) + "x" + std::to_string(height) + ")");
        return false;
    }
    std::error_code ec;
    const std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    // Encoded in memory, then written with every write checked: the library's own file writer
    // does not look at what fwrite returns, so a full disk left a 0-byte file reported as saved.
    std::vector<unsigned char> png;
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4) || png.empty()) {
        Log::write("render: could not encode screenshot " + path);
        return false;
    }
    errno = 0;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f != nullptr;
    if (f) {
        ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
        ok = std::fflush(f) == 0 && ok;
        ok = std::fclose(f) == 0 && ok;
    }
    const int err = errno;
    if (!ok) {
        // Leave no partial image behind (only ever a plain file: never a device or a link's target).
        if (f && std::filesystem::is_regular_file(std::filesystem::symlink_status(p, ec))) std::filesystem::remove(p, ec);
        Log::write("render: could not write screenshot " + path + ": " + std::strerror(err ? err : EIO));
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
