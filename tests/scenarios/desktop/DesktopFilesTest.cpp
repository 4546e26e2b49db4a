/*
 * Exercises the desktop log file and the crash report on the real file system and with real
 * signals. Directories are made under the temp folder and named by process id, so parallel test
 * processes keep apart. Where a process must die or find its disk full, the work runs in a forked
 * child, and the parent judges it from outside by its wait status, the files it left and, for the
 * full-disk cases, the stderr text collected through a pipe. The child has to be waited for before
 * its files are examined, since only then is it done writing them.
 */
#include "app/CrashReport.h"
#include "app/LogFile.h"

#include "engine/scene/Log.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Whatever an earlier use of the same name left is deleted first, so the counts of files made by
// the tests start from an empty directory.
fs::path freshDir(const char* name) {
    const fs::path d = fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// A file that cannot be opened gives an empty string, not an error, so a missing file shows up as
// a failed search in the caller.
std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(DesktopFilesTest, LogFileKeepsTheNewestFiveAndWritesEveryLine) {
    const fs::path dir = freshDir("sl-logs");
    // Six older runs, and a file that is not a log (never touched).
    for (int i = 0; i < 6; ++i) std::ofstream(dir / ("strikeline-2026010" + std::to_string(i) + "-120000-1.log")) << "old";
    std::ofstream(dir / "notes.txt") << "mine";
    {
        LogFile log;
        // The line is read back while the log is still open, so it must have reached the file by
        // the time write returns, not only when the log closes.
        ASSERT_TRUE(log.open(dir.string()));
        sl::Log::write("a line for the file");
        EXPECT_NE(readAll(log.path()).find("a line for the file"), std::string::npos);
    }
    int logs = 0;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".log") ++logs;
    // Six old logs and the new one make seven; keeping five drops the two lowest names, 00 and 01,
    // and leaves 02 to 05 beside the new log.
    EXPECT_EQ(logs, LogFile::kKeep);
    EXPECT_FALSE(fs::exists(dir / "strikeline-20260100-120000-1.log"));
    EXPECT_FALSE(fs::exists(dir / "strikeline-20260101-120000-1.log"));
    EXPECT_TRUE(fs::exists(dir / "strikeline-20260105-120000-1.log"));
    EXPECT_TRUE(fs::exists(dir / "notes.txt"));
    fs::remove_all(dir);
}

TEST(DesktopFilesTest, AFolderThatCannotBeWrittenLeavesLoggingOnStderr) {
    LogFile log;
    // The kernel refuses new folders under /proc even to root, so the open fails whichever user
    // runs the test.
    EXPECT_FALSE(log.open("/proc/no-such-folder-for-logs"));
    EXPECT_EQ(log.path(), "");
}

// A child process installs the report, logs a line and dies of the signal; the parent finds the
// report with the signal's name, a backtrace and the line, and the child's status is the signal's.
TEST(DesktopFilesTest, AFatalSignalWritesACrashReportAndStillEndsTheProcess) {
    for (int sig : {SIGSEGV, SIGABRT}) {
        const fs::path dir = freshDir("sl-crash");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Installed after the fork, so the handlers exist in the child alone and the test
            // process keeps its own. Should the signal fail to kill the child, it leaves by _exit
            // with status 0, which the WIFSIGNALED check below reports.
            CrashReport::install(dir.string());
            sl::Log::write("last words before the crash");
            ::raise(sig);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status));
        if (WIFSIGNALED(status)) {
            EXPECT_EQ(WTERMSIG(status), sig);
        }
        fs::path report;
        // A prefix match at position 0 picks the report out; if nothing matches, the path stays
        // empty and the next assertion stops the test before it reads.
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("crash-", 0) == 0) report = e.path();
        ASSERT_FALSE(report.empty()) << "no crash report for signal " << sig;
        const std::string text = readAll(report);
        EXPECT_NE(text.find(sig == SIGSEGV ? "SIGSEGV" : "SIGABRT"), std::string::npos) << text;
        EXPECT_NE(text.find("backtrace:"), std::string::npos);
        EXPECT_NE(text.find("last words before the crash"), std::string::npos) << text;
        fs::remove_all(dir);
    }
}

// Runs `body` in a child whose files cannot grow past 0 bytes (as on a full disk: every write
// fails) and whose stderr is a pipe; returns what the child wrote there and its wait status.
template <class Body>
std::string onAFullDisk(Body body, int& status) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        ::dup2(fds[1], 2);
        // By default SIGXFSZ kills a process that writes past its file size limit. Ignored, it
        // lets the write fail with an error instead, as a full disk does. The limit covers regular
        // files and not pipes, so stderr still gets through.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &none);
        body();
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string err;
    char buf[4096];
    // Reads until the end of the pipe, which comes only once no write end is open; that is why the
    // parent closes its own copy first. Reading before waitpid also matters: a child that filled
    // the pipe would block while the parent waited for it.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) err.append(buf, std::size_t(n));
    ::close(fds[0]);
    ::waitpid(child, &status, 0);
    return err;
}

TEST(DesktopFilesTest, ACrashReportThatCannotBeWrittenGoesToStderrAndIsNotCalledWritten) {
    const fs::path dir = freshDir("sl-crash-full");
    int status = 0;
    const std::string err = onAFullDisk(
        [&] {
            CrashReport::install(dir.string());
            sl::Log::write("last words on a full disk");
            ::raise(SIGSEGV);
        },
        status);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << status;
    EXPECT_EQ(err.find("a report was written"), std::string::npos) << err;
    EXPECT_NE(err.find("the report could not be written to " + dir.string()), std::string::npos) << err;
    EXPECT_NE(err.find("crashed: SIGSEGV"), std::string::npos) << err;
    EXPECT_NE(err.find("backtrace:"), std::string::npos) << err;
    EXPECT_NE(err.find("last words on a full disk"), std::string::npos) << err;
    // No empty report is left to be taken for one.
    for (const auto& e : fs::directory_iterator(dir)) ADD_FAILURE() << "left behind: " << e.path();
    fs::remove_all(dir);
}

TEST(DesktopFilesTest, ALogFileThatStopsTakingLinesSaysSoOnceOnStderr) {
    const fs::path dir = freshDir("sl-logs-full");
    int status = 0;
    const std::string err = onAFullDisk(
        [&] {
            LogFile log;
            // Creating an empty file is still possible under the zero limit, so open is expected
            // to succeed. Status 3 tells a failed open apart from the 0 of a body that ran to its
            // end.
            if (!log.open(dir.string())) ::_exit(3);
            for (int i = 0; i < 3; ++i) sl::Log::write("line " + std::to_string(i));
        },
        status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string says = "cannot be written";
    const auto first = err.find(says);
    EXPECT_NE(first, std::string::npos) << err;
    // The second search starts one character after the first hit, so a repeat of the message would
    // be found.
    EXPECT_EQ(err.find(says, first + 1), std::string::npos) << err; // once
    EXPECT_NE(err.find("line 2"), std::string::npos) << err;        // the log itself still reaches stderr
    fs::remove_all(dir);
}

} // namespace
