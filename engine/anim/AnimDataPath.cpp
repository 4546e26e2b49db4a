/*
 * Turns a data file name into a path under the data root, refusing names that would leave it, and
 * reads whole files as unconverted bytes. A non-empty override root wins over the one from
 * AppPaths.
 */
#include "engine/anim/AnimDataPath.h"

#include "engine/scene/AppPaths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sl {

namespace {
std::string& overrideRoot() {
    static std::string r;
    return r;
}
std::string dataRoot() {
    if (!overrideRoot().empty()) return overrideRoot();
    return AppPaths::dataRoot();
}
} // namespace

void setAnimDataRoot(const std::string& root) { overrideRoot() = root; }

bool resolveAnimDataPath(const std::string& name, std::string& out, std::string& error) {
    if (name.empty()) {
        error = "empty file name";
        return false;
    }
    if (name.front() == '/' || name.find('\\') != std::string::npos) {
        error = "'" + name + "' is outside the data folder";
        return false;
    }
    std::string seg;
    std::stringstream ss(name);
    // Whole segments are compared, so "a/../b" is refused while "a..b/c" passes.
    while (std::getline(ss, seg, '/'))
        if (seg == "..") {
            error = "'" + name + "' is outside the data folder";
            return false;
        }
    std::string base = dataRoot();
    std::string rel = name;
    // Only a prefix at the very start is dropped: "data/anim/run.json" gives base +
    // "/anim/run.json".
    if (rel.rfind("data/", 0) == 0) rel = rel.substr(5);
    out = base + "/" + rel;
    return true;
}

bool readAnimDataFile(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream ss;
    ss << f.rdbuf();
    out = ss.str();
    return true;
}

} // namespace sl
