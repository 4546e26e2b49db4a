#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sl {

// Baked navigation meshes on disk, one file per key (the hash of a level's geometry and
// settings). Files carry a checksum; a damaged or foreign file reads as missing. The directory
// keeps the kMaxFiles most recently written meshes.
class NavMeshCache {
public:
    static constexpr std::size_t kMaxFiles = 64;

    // $STRIKELINE_CACHE, else AppPaths::cacheDir() ($XDG_CACHE_HOME/strikeline when absolute,
    // else $HOME/.cache/strikeline); "" when none of them is set (the cache is then off).
    static std::string defaultDirectory();

    explicit NavMeshCache(std::string directory = defaultDirectory());
    const std::string& directory() const { return mDirectory; }
    std::string pathFor(std::uint64_t key) const;

    // False when there is no valid entry for the key (a damaged one also writes a log line).
    bool load(std::uint64_t key, std::vector<unsigned char>& out) const;
    // Writes through a temporary file and a rename, so a reader never sees half a file.
    // False (with a log line) when the directory cannot be made or written.
    bool store(std::uint64_t key, const std::vector<unsigned char>& data) const;

private:
    void evict() const;
    std::string mDirectory;
};

} // namespace sl
