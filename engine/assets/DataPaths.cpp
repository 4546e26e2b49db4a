/*
 * Turns data-relative names into full paths under one root, and reads whole files up to a size
 * limit. resolve checks the path's text first, then where it lands on disk, and sets its output
 * only on success. readFile takes any path and does not check the root, so a name that must stay
 * inside has to pass through resolve first.
 */
#include "engine/assets/DataPaths.h"

#include "engine/scene/AppPaths.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace sl {

namespace fs = std::filesystem;

namespace {
// A function-local static is built on first use, so the override does not depend on static
// initialization order between files.
fs::path& overrideRoot() {
    static fs::path p;
    return p;
}
} // namespace

fs::path DataPaths::root() {
    if (!overrideRoot().empty()) return overrideRoot();
    return fs::path(AppPaths::dataRoot());
}

void DataPaths::setRoot(const fs::path& r) { overrideRoot() = r; }

bool DataPaths::resolve(const std::string& relative, fs::path& out, std::string& error) {
    if (relative.empty()) {
        error = "empty file path";
        return false;
    }
    // C file interfaces stop at a NUL, so the path opened could differ from the one checked.
    if (relative.find('\0') != std::string::npos) {
        error = "file path contains a NUL character";
        return false;
    }
    fs::path rel(relative);
    // The leading slash and backslash are tested by hand so that both are refused on every
    // platform.
    if (rel.is_absolute() || rel.has_root_name() || relative[0] == '/' || relative[0] == '\\') {
        error = "file path '" + relative + "' is absolute; data paths are relative to data/";
        return false;
    }
    // Lexically first: "a/../../x" leaves the root whatever the disk holds.
    fs::path norm = rel.lexically_normal();
    // Normalizing leaves unresolved ".." parts at the front, so the first element decides: a/../b
    // becomes b and passes, ../b does not.
    if (norm.empty() || *norm.begin() == "..") {
        error = "file path '" + relative + "' leaves data/";
        return false;
    }
    std::error_code ec;
    // weakly_canonical follows symlinks in the part that exists and keeps the rest, which lets a
    // file not yet created resolve.
    const fs::path base = fs::weakly_canonical(fs::absolute(root(), ec), ec);
    const fs::path full = fs::weakly_canonical(base / norm, ec);
    if (ec) {
        error = "file path '" + relative + "' cannot be resolved: " + ec.message();
        return false;
    }
    // Then on disk: a symlink inside data/ must not lead out of it.
    auto b = base.begin();
    auto f = full.begin();
    // Compared element by element, since a text prefix test would take /x/data2 to be inside
    // /x/data.
    for (; b != base.end(); ++b, ++f) {
        if (f == full.end() || *b != *f) {
            error = "file path '" + relative + "' leaves data/";
            return false;
        }
    }
    out = full;
    return true;
}

bool DataPaths::readFile(const fs::path& file, std::string& out, std::string& error, std::size_t maxBytes) {
    std::error_code ec;
    // Checked before opening: opening a FIFO would wait for a writer.
    const fs::file_status st = fs::status(file, ec);
    // A failed status query is not a regular file either, so it ends in this branch too.
    if (!fs::is_regular_file(st)) {
        const char* what = !fs::exists(st)           ? "no such file"
                           : fs::is_directory(st)    ? "it is a directory"
                           : fs::is_fifo(st)         ? "it is a pipe, not a file"
                                                     : "it is not a regular file";
        error = "cannot read '" + file.string() + "': " + what;
        return false;
    }
    const auto size = fs::file_size(file, ec);
    if (ec || size > maxBytes) {
        error = "cannot read '" + file.string() + "': " + (ec ? ec.message() : std::string("file too large"));
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open '" + file.string() + "'";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

} // namespace sl
