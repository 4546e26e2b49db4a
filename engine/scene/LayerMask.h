/*
 * Holds a layer set as a plain 32-bit value; masks combine with | and ~, and a layer number
 * outside 0 to 31 gives no bit instead of an undefined shift.
 */
#pragma once

#include <cstdint>

namespace sl {

// A set of the 32 layers, one bit each.
struct LayerMask {
    std::uint32_t bits = 0;
    constexpr bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    static constexpr LayerMask all() { return LayerMask{0xffffffffu}; }
    static constexpr LayerMask of(int layer) { return LayerMask{layer >= 0 && layer < 32 ? 1u << layer : 0u}; }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask{bits | o.bits}; }
    constexpr LayerMask operator~() const { return LayerMask{~bits}; }
    bool operator==(const LayerMask&) const = default;
};

} // namespace sl
