/*
 * Builds an unused sibling name for a damaged file; it moves nothing itself, so the caller does
 * the rename.
 */
#include "engine/scene/DamagedFile.h"

#include <ctime>
#include <string>
#include <system_error>

namespace sl {

std::filesystem::path DamagedFile::asideName(const std::filesystem::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::filesystem::path target;
    std::error_code ec;
    for (int n = 0; n < 1000; ++n) {
        // Restarts from the original path on each try, so suffixes replace one another and do not
        // pile up.
        target = file;
        target += std::string(".damaged-") + stamp + (n ? "-" + std::to_string(n) : "");
        if (!std::filesystem::exists(std::filesystem::symlink_status(target, ec))) break;
    }
    return target;
}

} // namespace sl
