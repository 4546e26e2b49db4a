#include "engine/anim/AnimDataPath.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace sl {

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
    while (std::getline(ss, seg, '/'))
        if (seg == "..") {
            error = "'" + name + "' is outside the data folder";
            return false;
        }
    const char* root = std::getenv("STRIKELINE_DATA");
    std::string base = root && *root ? root : "data";
    std::string rel = name;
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
