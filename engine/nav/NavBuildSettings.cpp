/*
 * Checks every navigation build setting against a fixed range, both ends included, and reports the
 * first that fails.
 */
#include "engine/nav/NavBuildSettings.h"

#include <cmath>

namespace sl {

namespace {
bool inRange(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }
} // namespace

bool NavBuildSettings::validate(std::string& why) const {
    struct Check {
        const char* name;
        float value, lo, hi;
    };
    const Check checks[] = {
        {"agentRadius", agentRadius, 0.01f, 50.0f}, {"agentHeight", agentHeight, 0.05f, 100.0f},
        {"stepHeight", stepHeight, 0.0f, 50.0f},    {"maxSlope", maxSlope, 0.0f, 90.0f},
        {"cellSize", cellSize, 0.05f, 5.0f},        {"cellHeight", cellHeight, 0.05f, 5.0f},
    };
    for (const Check& c : checks) {
        if (!inRange(c.value, c.lo, c.hi)) {
            // A maxSlope of 95 gives "navigation setting maxSlope = 95.000000 is outside
            // 0.000000..90.000000"; why is left untouched when all values pass.
            why = std::string("navigation setting ") + c.name + " = " + std::to_string(c.value) + " is outside " +
                  std::to_string(c.lo) + ".." + std::to_string(c.hi);
            return false;
        }
    }
    return true;
}

} // namespace sl
