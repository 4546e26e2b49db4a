/*
 * Reads, writes and sets aside the text file of key bindings. Reading parses line by line and
 * stops at the first bad one. Writing builds the whole text in memory, puts it in a temporary file
 * and renames that over the target. Both writing and the lock find their file through writeTarget,
 * so games that reach one file through different links share one lock. A caller that changes
 * bindings should hold a Lock from before the read until after the write.
 */
#include "engine/input/BindingsFile.h"

#include "engine/input/Key.h"
#include "engine/scene/DamagedFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace sl {

namespace fs = std::filesystem;

namespace {

std::string trim(const std::string& s) {
    // Including the carriage return lets files with Windows line endings parse.
    const char* ws = " \t\r\n";
    const auto b = s.find_first_not_of(ws);
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// Every key name, wrapped into comment lines, so that the player editing the file need not
// guess how a key is spelled.
std::string keyNameComment() {
    std::string out, line = "#  ";
    for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
        const std::string name = keyName(static_cast<Key>(k));
        // One character is for the space before the name, so wrapped lines stay within 95
        // characters.
        if (line.size() + name.size() + 2 > 96) {
            out += line + "\n";
            line = "#  ";
        }
        line += " " + name;
    }
    return out + line + "\n";
}

std::string header() {
    // Each line starts with "#" or is blank, so read skips the header that write puts in.
    return "# Strikeline key bindings, read when the game starts and rewritten when a key is changed\n"
           "# on SETTINGS > KEYS & DISPLAY. One action per line:\n"
           "#\n"
           "#   Action = key, second key\n"
           "#\n"
           "# Either key may be left out (\"Crouch = , C\" keeps only the second one); a key serves one\n"
           "# action only. Mouse0, Mouse1 and Mouse2 are the left, right and middle mouse buttons.\n"
           "# An action missing here keeps its default keys. A file the game cannot read is renamed\n"
           "# to bindings.ini.damaged-<time> and replaced by the defaults; delete this file to go\n"
           "# back to the defaults yourself. Gamepad buttons are fixed. The key names:\n" +
           keyNameComment() + "\n";
}

} // namespace

BindingsFile::BindingsFile(fs::path path) : mPath(std::move(path)) {}

BindingsFile::Status BindingsFile::read(std::vector<Entry>& entries, std::string& problem) const {
    entries.clear();
    std::error_code ec;
    const fs::file_status st = fs::status(mPath, ec);
    if (ec || !fs::exists(st)) {
        // A missing file may show up as a plain status or as an error code, and both count as
        // Missing. Other errors, such as denied access, must not, or existing bindings would be
        // taken for absent.
        if (!ec || ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) return Status::Missing;
        problem = ec.message();
        return Status::Unreadable;
    }
    if (!fs::is_regular_file(st)) {
        problem = "it is not a file";
        return Status::Unreadable;
    }
    std::ifstream in(mPath, std::ios::binary);
    if (!in) {
        problem = std::strerror(errno);
        return Status::Unreadable;
    }
    // Entries gather here and reach the caller at the very end, so a failure halfway leaves the
    // caller's list empty.
    std::vector<Entry> read;
    std::set<std::string> seen;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        // Left in place, the mark would stand before the header's "#" and make that line count as
        // damaged.
        if (number == 1 && text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3); // an editor's byte-order mark
        const std::string line = trim(text.substr(0, text.find('#')));
        if (line.empty()) continue;
        const std::string at = "line " + std::to_string(number) + ": ";
        const auto eq = line.find('=');
        if (eq == std::string::npos) {
            problem = at + "\"" + line + "\" is not \"Action = key, second key\"";
            return Status::Damaged;
        }
        Entry e;
        e.line = number;
        e.action = trim(line.substr(0, eq));
        const std::string keys = line.substr(eq + 1);
        const auto comma = keys.find(',');
        // For "Crouch = , C" the text before the comma trims to nothing and the secondary becomes
        // "C". Without a comma, substr takes everything as the primary.
        e.primary = trim(keys.substr(0, comma));
        if (comma != std::string::npos) {
            const std::string rest = keys.substr(comma + 1);
            if (rest.find(',') != std::string::npos) {
                problem = at + "an action takes at most two keys";
                return Status::Damaged;
            }
            e.secondary = trim(rest);
        }
        if (e.action.empty()) {
            problem = at + "the action's name is missing before \"=\"";
            return Status::Damaged;
        }
        if (!seen.insert(e.action).second) {
            problem = at + e.action + " is bound a second time";
            return Status::Damaged;
        }
        read.push_back(std::move(e));
    }
    // getline ends the loop at the end of the file and on a read error alike; without this check a
    // cut-off list would pass as Read.
    if (in.bad()) {
        problem = "reading failed";
        return Status::Unreadable;
    }
    entries = std::move(read);
    return Status::Read;
}

bool BindingsFile::write(const std::vector<Entry>& entries, std::string& error) const {
    std::error_code ec;
    if (mPath.has_parent_path()) {
        fs::create_directories(mPath.parent_path(), ec);
        if (ec) {
            error = "cannot create " + mPath.parent_path().string() + ": " + ec.message();
            return false;
        }
    }
    std::size_t width = 0;
    // The 5 covers " = " and ", ". "Jump = J, Space" has width 15, so "Crouch = C", 10 long, gets
    // 7 spaces and both labels line up.
    for (const Entry& e : entries) width = std::max(width, e.action.size() + e.primary.size() + e.secondary.size() + 5);
    std::string text = header();
    for (const Entry& e : entries) {
        std::string line = e.action + " = " + e.primary;
        if (!e.secondary.empty()) line += ", " + e.secondary;
        if (!e.label.empty()) line += std::string(width + 2 - std::min(width, line.size()), ' ') + "# " + e.label;
        text += line + "\n";
    }

    // A symlinked file (dotfiles kept in a repository) is written through to what it points at,
    // so the link stays a link.
    const fs::path target = writeTarget();
    // Staying in the target's folder keeps the rename within one file system, where it replaces
    // the file in one step. The process id keeps two games from sharing a temporary file.
    fs::path tmp = target;
    tmp += ".tmp-" + std::to_string(::getpid());
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        error = "cannot write " + tmp.string() + ": " + std::strerror(errno);
        return false;
    }
    // The order matters: fflush hands the buffered text to the system, and only then can fsync put
    // it on disk.
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0 &&
                         ::fsync(::fileno(f)) == 0;
    // Saved because fclose may overwrite errno. The file is closed even after a failed write, and
    // a failed close counts as a failed write.
    const int writeErrno = errno;
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        error = "cannot write " + tmp.string() + ": " + std::strerror(written ? errno : writeErrno);
        fs::remove(tmp, ec);
        return false;
    }
    fs::rename(tmp, target, ec);
    if (ec) {
        // The message is built before the clean-up, which reuses ec.
        error = "cannot replace " + target.string() + ": " + ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    // The rename lasts a power cut only once the folder holding it is on disk too.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // Failing to open or sync the folder is not reported, as the new file is already in place.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

fs::path BindingsFile::writeTarget() const {
    std::error_code ec;
    if (!fs::is_symlink(mPath, ec)) return mPath;
    // Every link in the chain followed; a dangling link gives the path it points at.
    const fs::path resolved = fs::weakly_canonical(mPath, ec);
    return ec || resolved.empty() ? mPath : resolved;
}

// The lock sits on a separate file because write replaces the target by renaming: a lock on the
// target itself would stay with the old file while another process locked the new one.
BindingsFile::Lock::Lock(const BindingsFile& file) {
    fs::path lockPath = file.writeTarget();
    lockPath += ".lock";
    std::error_code ec;
    if (lockPath.has_parent_path()) fs::create_directories(lockPath.parent_path(), ec);
    mFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (mFd < 0) return;
    while (::flock(mFd, LOCK_EX) != 0) {
        // A signal can interrupt the wait, which then starts again; other errors give up the lock.
        if (errno == EINTR) continue;
        ::close(mFd);
        mFd = -1;
        return;
    }
}

// The lock file stays on disk. Deleting it could leave a waiting process holding the removed file
// while another locks a newly created one.
BindingsFile::Lock::~Lock() {
    if (mFd >= 0) ::close(mFd); // closing releases the lock
}

fs::path BindingsFile::setAside(std::string& error) const {
    const fs::path target = DamagedFile::asideName(mPath);
    std::error_code ec;
    fs::rename(mPath, target, ec);
    // The empty path signals failure; on success error is left as it was.
    if (ec) {
        error = ec.message();
        return {};
    }
    return target;
}

} // namespace sl
