#pragma once

#include <functional>
#include <vector>
#include <string>

namespace sl {

// The engine's diagnostic log: plain lines without levels. Sinks receive every line; with no
// sink installed lines go to stderr.
class Log {
public:
    using Sink = std::function<void(const std::string&)>;
    static void write(const std::string& line);
    static int addSink(Sink sink);
    static void removeSink(int id);
    // A tap sees every line too but, unlike a sink, leaves the default stderr output in place
    // (crash reports keep the last lines this way). Removed with removeSink.
    static int addTap(Sink tap);
    // Lines written since the last clear (kept for tests; capped at 1000).
    static const std::vector<std::string>& recent();
    static void clearRecent();
};

} // namespace sl
