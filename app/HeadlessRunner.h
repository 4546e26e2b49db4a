#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// What `strikeline run --headless` was asked to do.
struct RunOptions {
    std::string level;          // --level NAME (build list name, or data/levels/NAME.json)
    std::string levelFile;      // --level-file PATH
    long frames = -1;           // --frames N, or from --seconds; -1: the script's "frames"
    double seconds = -1;        // --seconds S
    double dt = 1.0 / 60.0;     // --dt SECONDS, the fixed frame time
    std::string scriptPath;     // --script FILE
    std::vector<std::string> watches; // --watch PATH...
    std::vector<std::string> traces;  // --trace TYPE...: a log line per hook call of that behaviour type
    long every = 1;             // --every K
    std::uint64_t seed = 0;     // --seed N
    std::string prefs = ":memory:"; // --prefs FILE | :memory:
    int width = 1280, height = 720; // --screen WxH, else the script's "screen", else 1280x720
    bool screenGiven = false;       // --screen was given
};

// Plays a level without a window at a fixed frame time, feeding a script's timed input events
// and printing JSON lines of watched values (one frame: the script's due events, Input's frame,
// the level's frame, then the output). The same options give byte-identical output.
//   {"frame":F,"time":T,"watch":{PATH:VALUE,...}}  every K frames and at the last frame
//   {"frame":F,"time":T,"log":TEXT}                 each engine log line (frame 0: loading)
//   {"end":{"frames":N,"time":T,"level":NAME}}      last; with ,"disabled":D when D > 0
//                                                   behaviours were disabled because a hook threw
// Floats print in shortest round-trip form. Usable in-process (tests) and from main().
class HeadlessRunner {
public:
    // The arguments after "run". False with `error` on bad arguments.
    static bool parseArgs(const std::vector<std::string>& args, RunOptions& out, std::string& error);
    // 0 when the run finished, 2 for bad input (the message on `err`, nothing on `out`), 1 when
    // it played but failed what it was asked: a script event whose target was missing, whose
    // value did not fit or whose wait ran out, or a watch that named a field, parameter or layer
    // its object does not have or an object that no watched frame had (each said once on `err`).
    static int run(const RunOptions& options, std::ostream& out, std::ostream& err);
    // parseArgs + run.
    static int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static const char* usage();
};

} // namespace app
