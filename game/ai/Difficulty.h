#pragma once

namespace sl {
class PrefStore;
}

namespace game {

// How hard the enemies fight: Easy, Normal or Hard, stored as the integer "Difficulty" (0, 1, 2)
// in the preference store; a store without the key plays Normal. Each level scales the enemy
// guns' damage, the spread of their shots and their reaction time. Normal scales nothing, so the
// tuning in the level data is what Normal plays.
class Difficulty {
public:
    static constexpr int Easy = 0;
    static constexpr int Normal = 1;
    static constexpr int Hard = 2;
    static constexpr const char* kKey = "Difficulty";

    struct Scale {
        float damage = 1;   // times the gun's damage per hit
        float spread = 1;   // times the radius of the aim jitter
        float reaction = 1; // times the reaction time before a first shot
    };

    static Scale scaleOf(int level);
    // The stored level, 0..2; a value outside that range is mended with a log line.
    static int stored(sl::PrefStore& store);
    static void store(sl::PrefStore& store, int level);
    // The name shown in the settings: "EASY", "NORMAL", "HARD".
    static const char* nameOf(int level);
};

} // namespace game
