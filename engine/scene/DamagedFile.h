#pragma once

#include <filesystem>

namespace sl {

// Where a file the game cannot use is moved aside before a fresh one takes its place:
// "<file>.damaged-<YYYYMMDD-HHMMSS>", with "-1", "-2", ... added when that name is taken (a link
// counts as taken, whatever it points at). Local time; up to 1000 tries, then the last name.
class DamagedFile {
public:
    static std::filesystem::path asideName(const std::filesystem::path& file);
};

} // namespace sl
