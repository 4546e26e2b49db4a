#pragma once

#include <cstdint>
#include <limits>

namespace game {

// Score and coin sums held to the 32-bit range instead of wrapping round: a stored total
// near the limit stays there rather than turning negative.
class Saturating {
public:
    static int toInt(long long v) {
        constexpr long long lo = std::numeric_limits<std::int32_t>::min();
        constexpr long long hi = std::numeric_limits<std::int32_t>::max();
        return int(v < lo ? lo : (v > hi ? hi : v));
    }
    static int add(int a, int b) { return toInt((long long)a + b); }
};

} // namespace game
