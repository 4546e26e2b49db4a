#pragma once

namespace game {

// The enemy's states. Level data stores them as integers.
enum AiStateId : int {
    chasePlayer = 0,
    Death = 1,
    Idle = 2,
    FindWeapon = 3,
    AttackPlayer = 4,
    Petrol = 5,
    hide = 6,
};

// Number of members of AiStateId; the state machine's table has one slot per member.
constexpr int kAiStateCount = 7;

// "chasePlayer", "Death"... ("" outside 0..6).
const char* aiStateName(int id);

} // namespace game
