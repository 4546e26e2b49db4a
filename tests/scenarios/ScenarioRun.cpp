/*
 * Runs the headless app inside the test process and turns its printed lines into JSON that tests
 * can query. The constructor does all the work: it builds the arguments, passes events through a
 * temporary script file, runs to the end and sorts the output into frames and logs. The other
 * methods just read those results.
 */
#include "ScenarioRun.h"

#include "app/HeadlessRunner.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

ScenarioRun::ScenarioRun(const Options& o) {
    std::vector<std::string> args{"--headless", "--seconds", std::to_string(o.seconds), "--every", std::to_string(o.every)};
    // An empty level name leaves the level to the extra arguments (--level-file).
    if (!o.level.empty()) args.insert(args.begin() + 1, {"--level", o.level});
    for (const std::string& w : o.watches) {
        args.push_back("--watch");
        args.push_back(w);
    }
    std::string scriptPath;
    if (!o.events.empty()) {
        // mkstemp writes the final name into this array, so it cannot be a string literal.
        char tmpl[] = "/tmp/strikeline-script-XXXXXX";
        const int fd = mkstemp(tmpl);
        if (fd >= 0) close(fd);
        scriptPath = tmpl;
        std::ofstream(scriptPath) << nlohmann::json{{"events", o.events}}.dump();
        args.push_back("--script");
        args.push_back(scriptPath);
    }
    for (const std::string& a : o.extraArgs) args.push_back(a);
    std::ostringstream out, err;
    mExit = app::HeadlessRunner::main(args, out, err);
    mErr = err.str();
    if (!scriptPath.empty()) std::remove(scriptPath.c_str());
    std::istringstream lines(out.str());
    std::string line;
    while (std::getline(lines, line)) {
        // Exceptions are off: a line that is not JSON comes back discarded and is skipped.
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) continue;
        if (j.contains("watch")) mFrames.push_back(j);
        else if (j.contains("log")) mLogs.push_back(j);
    }
}

nlohmann::json ScenarioRun::at(double time, const std::string& path) const {
    // The 1e-9 keeps a frame whose time falls short of `time` by mere rounding.
    for (const auto& f : mFrames)
        if (f["time"].get<double>() + 1e-9 >= time) return f["watch"].value(path, nlohmann::json());
    return nullptr;
}

nlohmann::json ScenarioRun::last(const std::string& path) const {
    if (mFrames.empty()) return nullptr;
    // Looks at the final frame alone: a path that had a value earlier but has none there gives
    // null.
    return mFrames.back()["watch"].value(path, nlohmann::json());
}

float ScenarioRun::num(double time, const std::string& path) const {
    const nlohmann::json v = at(time, path);
    // Marks a missing or non-numeric value, so that it is not mistaken for a real 0.
    return v.is_number() ? v.get<float>() : -12345.0f;
}

std::vector<std::string> ScenarioRun::logs() const {
    std::vector<std::string> out;
    for (const auto& l : mLogs) out.push_back(l["log"].get<std::string>());
    return out;
}
