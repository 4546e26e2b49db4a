#pragma once

#include <cstdint>
#include <string>

namespace sl {
class Runtime;
}

namespace app {

// The fixed state a level's play starts from, the same for a headless run and for a play the
// window records, so that a recorded play replays the same in the runner.
class PlayStart {
public:
    // Random seeded with `seed`, Input forgotten (the screen back to 1280x720, the mouse not
    // captured), a fresh clock at time scale 1, no quit asked, no disabled behaviours, a fresh
    // house ad client whose delays are seeded by `seed`, the preference store opened (":memory:"
    // for one that is not kept) and the display settings read from it, and the default key
    // bindings in memory (the player's bindings file is never read or written). Call it before
    // loading the level.
    static void reset(sl::Runtime& runtime, std::uint64_t seed, const std::string& prefs);
};

} // namespace app
