#include "app/OutputPath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace app {

namespace fs = std::filesystem;

namespace {

std::string folderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

} // namespace

std::string OutputPath::temporaryFor(const std::string& path) { return path + ".part"; }

bool OutputPath::check(const std::string& path, std::string& error) {
    if (path.empty()) return error = "no file named", false;
    if (path.back() == '/') return error = path + " names a folder, not a file", false;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return error = path + " is a folder, not a file", false;
    const std::string folder = folderOf(path);
    if (::stat(folder.c_str(), &st) != 0) return error = "cannot write " + path + ": the folder " + folder + " does not exist", false;
    if (!S_ISDIR(st.st_mode)) return error = "cannot write " + path + ": " + folder + " is not a folder", false;
    // The only sure test of a folder that takes new files is making one (permissions, a
    // read-only mount, ACLs all count).
    const std::string probe = temporaryFor(path) + "-probe-" + std::to_string(::getpid());
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return error = "cannot write " + path + ": " + std::strerror(errno), false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

bool OutputPath::writeAtomically(const std::string& path, const std::string& text, std::string& error, bool durable) {
    const std::string tmp = temporaryFor(path);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return error = "cannot write " + tmp + ": " + std::strerror(errno), false;
    const bool written = writeAll(fd, text) && (!durable || ::fsync(fd) == 0);
    const int writeErrno = errno;
    if (::close(fd) != 0 || !written) {
        ::unlink(tmp.c_str());
        return error = "cannot write " + tmp + ": " + std::strerror(written ? errno : writeErrno), false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const int e = errno;
        ::unlink(tmp.c_str());
        return error = "cannot write " + path + ": " + std::strerror(e), false;
    }
    // The rename is durable only once the folder is on disk too.
    const int dir = durable ? ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace app
