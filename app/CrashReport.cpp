#include "app/CrashReport.h"

#include "engine/scene/Log.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::size_t kLineBytes = 240;
char gPath[1024];
char gLines[CrashReport::kLines][kLineBytes];
int gNext = 0;  // the ring's next slot
int gCount = 0;

// True when every byte went out (a full disk, a file size limit or a closed stderr say no).
bool put(int fd, const char* s) {
    std::size_t n = std::strlen(s);
    while (n > 0) {
        const ssize_t w = ::write(fd, s, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        s += w;
        n -= std::size_t(w);
    }
    return true;
}

const char* signalName(int sig) {
    switch (sig) {
    case SIGSEGV: return "SIGSEGV (invalid memory access)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGFPE: return "SIGFPE (arithmetic error)";
    case SIGABRT: return "SIGABRT (aborted)";
    default: return "a fatal signal";
    }
}

// The whole report to `fd`; true only when every part of it was written.
bool writeReport(int fd, int sig) {
    bool ok = put(fd, "strikeline " STRIKELINE_VERSION " crashed: ");
    ok = put(fd, signalName(sig)) && ok;
    ok = put(fd, "\n\nbacktrace:\n") && ok;
    void* frames[64];
    const int n = ::backtrace(frames, 64);
    // backtrace_symbols_fd says nothing of failure: the file offset tells whether it wrote.
    const off_t before = ::lseek(fd, 0, SEEK_CUR);
    ::backtrace_symbols_fd(frames, n, fd);
    if (before >= 0 && n > 0 && ::lseek(fd, 0, SEEK_CUR) <= before) ok = false;
    ok = put(fd, "\nlast log lines:\n") && ok;
    const int first = gCount < CrashReport::kLines ? 0 : gNext;
    for (int i = 0; i < gCount; ++i) {
        ok = put(fd, gLines[(first + i) % CrashReport::kLines]) && ok;
        ok = put(fd, "\n") && ok;
    }
    return ok;
}

void onFatal(int sig) {
    const int saved = errno;
    const int fd = ::open(gPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool written = false;
    if (fd >= 0) {
        written = writeReport(fd, sig);
        // A disk that takes the bytes into its cache may still refuse them here.
        written = ::fsync(fd) == 0 && written;
        written = ::close(fd) == 0 && written;
        if (!written) ::unlink(gPath); // no half report left to be taken for a whole one
    }
    if (written) {
        put(2, "strikeline: crashed; a report was written to ");
        put(2, gPath);
        put(2, "\n");
    } else {
        put(2, "strikeline: crashed; the report could not be written to ");
        put(2, gPath);
        put(2, ", so here it is:\n");
        writeReport(2, sig);
    }
    errno = saved;
    // Let the signal end the process with its usual status (and core dump, if enabled).
    std::signal(sig, SIG_DFL);
    ::raise(sig);
}

} // namespace

bool CrashReport::install(const std::string& directory) {
    if (directory.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string p = directory + "/crash-" + stamp + "-" + std::to_string(::getpid()) + ".txt";
    if (p.size() >= sizeof gPath) return false;
    std::memcpy(gPath, p.c_str(), p.size() + 1);
    // backtrace() loads its unwinder on first use, which is not safe inside a handler: do it now.
    void* warm[1];
    ::backtrace(warm, 1);
    sl::Log::addTap([](const std::string& line) {
        const std::size_t n = std::min(line.size(), kLineBytes - 1);
        std::memcpy(gLines[gNext], line.data(), n);
        gLines[gNext][n] = '\0';
        gNext = (gNext + 1) % kLines;
        if (gCount < kLines) ++gCount;
    });
    struct sigaction sa{};
    sa.sa_handler = onFatal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) sigaction(sig, &sa, nullptr);
    return true;
}

std::string CrashReport::path() { return gPath; }
