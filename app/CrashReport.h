#pragma once

#include <string>

// Writes a crash report when the game dies of a fatal signal (SIGSEGV, SIGBUS, SIGILL, SIGFPE,
// SIGABRT): the signal, a backtrace and the last log lines, to crash-YYYYMMDD-HHMMSS-PID.txt in the
// given folder, then lets the signal end the process as it would have. Only a report whose every
// write succeeded (a full disk refuses them) is announced on stderr as written; otherwise the
// partial file is removed and the whole report goes to stderr instead. The handler only calls
// async-signal-safe functions: the path is made at install time and the log lines are copied
// into fixed buffers as they are written.
class CrashReport {
public:
    static constexpr int kLines = 40;

    // Installs the handlers and the log sink that keeps the last kLines lines. Call once.
    static bool install(const std::string& directory);
    // The report file a crash would write ("" before install).
    static std::string path();
};
