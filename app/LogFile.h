#pragma once

#include <cstdio>
#include <string>

// The windowed game's log on disk: every engine log line of a run goes to its own file
// (strikeline-YYYYMMDD-HHMMSS-PID.log) in the logs folder, and still to stderr. Opening a new file
// keeps the newest kKeep logs in that folder and deletes older ones. A folder that cannot be
// written leaves the game running with its log on stderr only (one line says so), and so does a
// file that stops taking lines (a full disk): one line on stderr says so, once.
class LogFile {
public:
    static constexpr int kKeep = 5;

    LogFile() = default;
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Starts this run's file in `directory` (created if needed) and installs the log sink.
    bool open(const std::string& directory);
    const std::string& path() const { return mPath; }

    // Deletes all but the `keep` newest strikeline-*.log files in `directory` (names sort by time).
    static void rotate(const std::string& directory, int keep);

private:
    std::FILE* mFile = nullptr;
    bool mFailed = false; // a write failed (full disk): told once, then the file is left alone
    std::string mPath;
    int mSink = 0;
};
