/*
 * Turns a state number into its name; the table must keep the order of the enum values.
 */
#include "game/ai/AiStateId.h"

namespace game {

const char* aiStateName(int id) {
    static const char* const kNames[kAiStateCount] = {"chasePlayer", "Death", "Idle", "FindWeapon",
                                                      "AttackPlayer", "Petrol", "hide"};
    return id >= 0 && id < kAiStateCount ? kNames[id] : "";
}

} // namespace game
