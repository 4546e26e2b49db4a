/*
 * Works out folder paths from environment variables, the executable's location and the desktop's
 * user-dirs.dirs file. The data, config, state and cache folders share one route: xdgBase() picks
 * the base and under() appends the game's folder name. dataRoot() and picturesDir() instead try
 * several sources in order and return the first that fits. The environment is read again on each
 * call, so nothing is cached.
 */
#include "engine/scene/AppPaths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace sl {

namespace fs = std::filesystem;

namespace {

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string executableDir() {
    char buf[4096];
    // readlink() writes no terminator, so one byte of the buffer is held back for it.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    buf[n] = '\0';
    return fs::path(buf).parent_path().string();
}

bool isDir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// The value of XDG_PICTURES_DIR in a user-dirs.dirs file: a line XDG_PICTURES_DIR="$HOME/Pictures"
// (the only forms the format allows are "$HOME/..." and an absolute path).
std::string picturesFromUserDirs(const std::string& configHome) {
    if (configHome.empty()) return {};
    std::ifstream in(fs::path(configHome) / "user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) != 0) continue;
        std::string v = line.substr(key.size());
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        if (v.rfind("$HOME", 0) == 0) {
            const std::string home = env("HOME");
            if (home.empty()) return {};
            // Drops the five characters of "$HOME": with HOME=/home/u, "$HOME/Pictures" becomes
            // "/home/u/Pictures".
            v = home + v.substr(5);
        }
        // A value that is still not absolute is passed over and the search goes on with later
        // lines.
        if (!v.empty() && v.front() == '/') return v;
    }
    return {};
}

} // namespace

std::string AppPaths::xdgBase(const char* variable, const char* homeFallback) {
    const std::string v = env(variable);
    if (!v.empty() && v.front() == '/') return v;
    const std::string home = env("HOME");
    if (home.empty()) return {};
    return home + "/" + homeFallback;
}

std::string AppPaths::dataRoot() {
    // Taken as given, with no check that the folder exists, unlike the source-tree and installed
    // folders.
    if (std::string d = env("STRIKELINE_DATA"); !d.empty()) return d;
#ifdef STRIKELINE_SOURCE_DATA_DIR
    if (isDir(STRIKELINE_SOURCE_DATA_DIR)) return STRIKELINE_SOURCE_DATA_DIR;
#endif
    if (const std::string exe = executableDir(); !exe.empty()) {
        // An executable in /usr/bin gives /usr/share/strikeline/data, since parent_path() drops
        // the bin part.
        const fs::path installed = fs::path(exe).parent_path() / "share" / "strikeline" / "data";
        if (isDir(installed)) return installed.string();
    }
    return "data";
}

// An empty base has to stay empty; appending to it would name "/strikeline" at the filesystem
// root.
static std::string under(const std::string& base) { return base.empty() ? base : base + "/strikeline"; }

std::string AppPaths::userDataDir() { return under(xdgBase("XDG_DATA_HOME", ".local/share")); }
std::string AppPaths::configDir() { return under(xdgBase("XDG_CONFIG_HOME", ".config")); }
std::string AppPaths::stateDir() { return under(xdgBase("XDG_STATE_HOME", ".local/state")); }
std::string AppPaths::cacheDir() { return under(xdgBase("XDG_CACHE_HOME", ".cache")); }

std::string AppPaths::picturesDir() {
    std::string pictures = env("XDG_PICTURES_DIR");
    if (pictures.empty() || pictures.front() != '/') pictures = picturesFromUserDirs(xdgBase("XDG_CONFIG_HOME", ".config"));
    if (!pictures.empty()) return pictures + "/strikeline";
    return userDataDir();
}

} // namespace sl
