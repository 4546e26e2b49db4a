/*
 * Passes each line to the recent list, then the taps, then the sinks, with stderr standing in when
 * there are no sinks. All calls share one state, without locking.
 */
#include "engine/scene/Log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace sl {

namespace {
struct LogState {
    std::vector<std::pair<int, Log::Sink>> sinks;
    std::vector<std::pair<int, Log::Sink>> taps;
    std::vector<std::string> recent;
    int nextId = 0;
};
LogState& state() {
    static LogState s;
    return s;
}
} // namespace

void Log::write(const std::string& line) {
    LogState& s = state();
    // Once full, the list keeps its oldest 1000 lines; later ones still reach taps and sinks.
    if (s.recent.size() < 1000) s.recent.push_back(line);
    for (auto& [id, tap] : s.taps) tap(line);
    if (s.sinks.empty()) {
        std::fprintf(stderr, "%s\n", line.c_str());
        return;
    }
    for (auto& [id, sink] : s.sinks) sink(line);
}

int Log::addSink(Sink sink) {
    LogState& s = state();
    s.sinks.push_back({++s.nextId, std::move(sink)});
    return s.nextId;
}

int Log::addTap(Sink tap) {
    LogState& s = state();
    s.taps.push_back({++s.nextId, std::move(tap)});
    return s.nextId;
}

void Log::removeSink(int id) {
    // Sinks and taps draw ids from one counter, so an id matches an entry in one list at most.
    std::erase_if(state().sinks, [id](const auto& e) { return e.first == id; });
    std::erase_if(state().taps, [id](const auto& e) { return e.first == id; });
}

const std::vector<std::string>& Log::recent() { return state().recent; }
void Log::clearRecent() { state().recent.clear(); }

} // namespace sl
