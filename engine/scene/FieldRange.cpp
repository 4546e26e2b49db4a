/*
 * Builds the texts that describe a range and a value outside it, such as "70 is out of range
 * (0..64)".
 */
#include "engine/scene/FieldRange.h"

#include <cmath>
#include <cstdio>

namespace sl {

namespace {
std::string number(double v) {
    char buf[32];
    // Whole numbers below 1e15 print in full: 1000000000 stays as it is, where %.9g would give
    // 1e+09.
    if (v == std::floor(v) && std::fabs(v) < 1e15) std::snprintf(buf, sizeof buf, "%.0f", v);
    else std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}
} // namespace

std::string FieldRange::text() const {
    const bool lo = min > -std::numeric_limits<double>::infinity();
    const bool hi = max < std::numeric_limits<double>::infinity();
    std::string t;
    if (lo && hi) t = number(min) + ".." + number(max);
    else if (lo) t = "at least " + number(min);
    else if (hi) t = "at most " + number(max);
    else t = "any";
    // A null unit is accepted like an empty one.
    if (unit && *unit) t += std::string(" ") + unit;
    return t;
}

std::string FieldRange::outside(double v) const { return number(v) + " is out of range (" + text() + ")"; }

} // namespace sl
