#pragma once

#include <limits>
#include <string>

namespace sl {

// The values a numeric field may hold, and its unit, declared beside the field in describe().
// Bounds are inclusive and apply to every number of the field (each component of a vector, each
// element of a list). The level loader and the runner's `set` refuse a value outside them, a
// template copy and the inspector clamp to them. The unit is a hint for messages and the
// inspector ("m", "s", "m/s", "deg", ...); empty for plain numbers and counts.
//   d.field("iterations", iterations, {0, 32});
//   d.field("speed", speed, {0, 50, "m/s"});
//   d.field("range", range, sl::FieldRange::atLeast(0, "m"));
struct FieldRange {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    const char* unit = "";

    static constexpr FieldRange atLeast(double lo, const char* unit = "") {
        return FieldRange{lo, std::numeric_limits<double>::infinity(), unit};
    }
    static constexpr FieldRange any(const char* unit) {
        return FieldRange{-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), unit};
    }

    bool bounded() const { return min > -std::numeric_limits<double>::infinity() || max < std::numeric_limits<double>::infinity(); }
    bool contains(double v) const { return v >= min && v <= max; }
    double clamp(double v) const { return v < min ? min : v > max ? max : v; }
    // "0..32", "at least 0 m", "at most 5 s".
    std::string text() const;
    // "12 is out of range 0..32 (iterations...)" style text for a value outside.
    std::string outside(double v) const;
};

} // namespace sl
