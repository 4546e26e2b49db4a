#pragma once

#include <filesystem>
#include <string>

namespace sl {

// Where the game's data files live, and the one gate every data file path goes through.
// The data root is AppPaths::dataRoot() unless a test or tool overrides it.
class DataPaths {
public:
    static std::filesystem::path root();
    // Overrides the root (tests, tools); an empty path goes back to the default search.
    static void setRoot(const std::filesystem::path& root);

    // A data-relative path ("levels/sandbox.json") to a file under the root. Refuses absolute
    // paths, empty paths, ".." that climbs out of the root, and symlinks that lead outside it;
    // `error` says why. The file need not exist.
    static bool resolve(const std::string& relative, std::filesystem::path& out, std::string& error);

    // The whole file as text; false (with `error`) when it cannot be read or exceeds maxBytes.
    static bool readFile(const std::filesystem::path& file, std::string& out, std::string& error,
                         std::size_t maxBytes = 64u << 20);
};

} // namespace sl
