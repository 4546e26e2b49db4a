/*
 * Keeps baked mesh bytes on disk behind a fixed header and returns them only when header, length
 * and checksum all agree. A store writes a temporary file beside the target, renames it into place
 * and then trims the directory, while a load only reads. Both derive the file name from the key
 * through pathFor, and trimming recognises entries by that same name pattern, so the two have to
 * change together. Failures come back as false rather than stopping a bake.
 */
#include "engine/nav/NavMeshCache.h"

#include "engine/scene/AppPaths.h"
#include "engine/scene/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace sl {

namespace {

constexpr char kMagic[4] = {'S', 'L', 'N', 'M'};
constexpr std::uint32_t kVersion = 1;

// Written and read as raw memory, so the byte order is the machine's own. The fields add up to 32
// bytes with no padding; a change to them needs a new kVersion, or old files would be misread.
struct FileHeader {
    char magic[4];
    std::uint32_t version;
    std::uint64_t key;
    std::uint64_t size;
    std::uint64_t checksum;
};

std::uint64_t checksum(const unsigned char* p, std::size_t n) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

} // namespace

std::string NavMeshCache::defaultDirectory() {
    if (std::string d = env("STRIKELINE_CACHE"); !d.empty()) return d;
    return AppPaths::cacheDir();
}

NavMeshCache::NavMeshCache(std::string directory) : mDirectory(std::move(directory)) {}

std::string NavMeshCache::pathFor(std::uint64_t key) const {
    // The longest result is 8 + 16 + 4 characters plus the terminator, 29 bytes. Key 255 gives
    // navmesh-00000000000000ff.bin.
    char name[40];
    std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
    return mDirectory + "/" + name;
}

bool NavMeshCache::load(std::uint64_t key, std::vector<unsigned char>& out) const {
    out.clear();
    if (mDirectory.empty()) return false;
    const std::string path = pathFor(key);
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    FileHeader h{};
    f.read(reinterpret_cast<char*>(&h), sizeof h);
    // The size limit is checked before the resize below, so a corrupt header cannot ask for a huge
    // buffer. Comparing the key catches a file that was renamed.
    const bool headerOk = f.gcount() == std::streamsize(sizeof h) && std::memcmp(h.magic, kMagic, 4) == 0 &&
                          h.version == kVersion && h.key == key && h.size > 0 && h.size < (1ull << 31);
    if (headerOk) {
        out.resize(h.size);
        f.read(reinterpret_cast<char*>(out.data()), std::streamsize(h.size));
        // The peek rejects a file with extra bytes after the payload.
        if (f.gcount() == std::streamsize(h.size) && f.peek() == std::char_traits<char>::eof() &&
            checksum(out.data(), out.size()) == h.checksum)
            return true;
    }
    out.clear();
    Log::write("navigation cache: ignoring damaged file " + path);
    return false;
}

bool NavMeshCache::store(std::uint64_t key, const std::vector<unsigned char>& data) const {
    if (mDirectory.empty() || data.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(mDirectory, ec);
    if (ec) {
        Log::write("navigation cache: cannot create " + mDirectory + ": " + ec.message());
        return false;
    }
    const std::string path = pathFor(key);
    // The process id keeps two processes storing the same key apart. The extension is no longer
    // .bin, so evict passes over these files.
    const std::string tmp = path + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        FileHeader h{};
        std::memcpy(h.magic, kMagic, 4);
        h.version = kVersion;
        h.key = key;
        h.size = data.size();
        h.checksum = checksum(data.data(), data.size());
        f.write(reinterpret_cast<const char*>(&h), sizeof h);
        f.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
        f.flush();
        // Stream errors stick, so this one test covers the open, both writes and the flush.
        if (!f) {
            f.close();
            std::filesystem::remove(tmp, ec);
            Log::write("navigation cache: cannot write " + tmp);
            return false;
        }
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        Log::write("navigation cache: cannot write " + path);
        return false;
    }
    evict();
    return true;
}

void NavMeshCache::evict() const {
    std::error_code ec;
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> files;
    for (const auto& e : std::filesystem::directory_iterator(mDirectory, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("navmesh-", 0) != 0 || e.path().extension() != ".bin") continue;
        files.emplace_back(e.last_write_time(ec), e.path());
    }
    if (files.size() <= kMaxFiles) return;
    std::sort(files.begin(), files.end());
    // Sorted oldest first: with 66 files, i + 64 < 66 holds for 0 and 1, so the two oldest go.
    for (std::size_t i = 0; i + kMaxFiles < files.size(); ++i) std::filesystem::remove(files[i].second, ec);
}

} // namespace sl
