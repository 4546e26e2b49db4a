#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// Plays a level headless through the runner (in process) and keeps what it printed.
class ScenarioRun {
public:
    struct Options {
        std::string level = "sandbox";
        double seconds = 2;
        int every = 1;
        std::vector<std::string> watches;
        nlohmann::json events = nlohmann::json::array();
        std::vector<std::string> extraArgs;
    };

    explicit ScenarioRun(const Options& o);

    int exitCode() const { return mExit; }
    const std::string& errors() const { return mErr; }
    // The watch lines in order.
    const std::vector<nlohmann::json>& frames() const { return mFrames; }
    // The value of a watched path at the first printed frame at or after `time` (null if none).
    nlohmann::json at(double time, const std::string& path) const;
    // The last printed value of a watched path.
    nlohmann::json last(const std::string& path) const;
    float num(double time, const std::string& path) const;
    // Every log line printed.
    std::vector<std::string> logs() const;

private:
    int mExit = -1;
    std::string mErr;
    std::vector<nlohmann::json> mFrames;
    std::vector<nlohmann::json> mLogs;
};
