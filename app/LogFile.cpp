#include "app/LogFile.h"

#include "engine/scene/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {
bool isLogName(const std::string& n) {
    return n.size() > 15 && n.rfind("strikeline-", 0) == 0 && n.compare(n.size() - 4, 4, ".log") == 0;
}
} // namespace

LogFile::~LogFile() {
    if (mSink) sl::Log::removeSink(mSink);
    if (mFile) std::fclose(mFile);
}

void LogFile::rotate(const std::string& directory, int keep) {
    std::error_code ec;
    std::vector<fs::path> logs;
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && isLogName(it->path().filename().string())) logs.push_back(it->path());
    if (int(logs.size()) <= keep) return;
    std::sort(logs.begin(), logs.end());
    for (std::size_t i = 0; i + std::size_t(std::max(keep, 0)) < logs.size(); ++i) fs::remove(logs[i], ec);
}

bool LogFile::open(const std::string& directory) {
    if (directory.empty()) return false;
    std::error_code ec;
    fs::create_directories(directory, ec);
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string path = directory + "/strikeline-" + stamp + "-" + std::to_string(::getpid()) + ".log";
    mFile = std::fopen(path.c_str(), "w");
    if (!mFile) {
        sl::Log::write("log: cannot write a log file in " + directory + "; logging to stderr only");
        return false;
    }
    mPath = path;
    // The new file counts among the kept ones.
    rotate(directory, kKeep);
    std::FILE* f = mFile;
    mSink = sl::Log::addSink([this, f](const std::string& line) {
        std::fprintf(stderr, "%s\n", line.c_str());
        if (mFailed) return;
        if (std::fprintf(f, "%s\n", line.c_str()) < 0 || std::fflush(f) != 0) {
            // Said once, on stderr (the log itself cannot hold it); the run goes on without the file.
            mFailed = true;
            std::fprintf(stderr, "strikeline: the log file %s cannot be written (%s); the log goes to stderr only\n",
                         mPath.c_str(), std::strerror(errno));
        }
    });
    return true;
}
