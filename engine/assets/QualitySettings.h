#pragma once

#include <string>

namespace sl {

// The graphics quality level the renderer follows: 0 "Low", 1 "Medium", 2 "High".
class QualitySettings {
public:
    static constexpr int kLevels = 3;
    static int qualityLevel() { return sLevel; }
    // Out-of-range levels are clamped to 0..2.
    static void setQualityLevel(int level) { sLevel = level < 0 ? 0 : (level >= kLevels ? kLevels - 1 : level); }
    static const char* name(int level);

private:
    static inline int sLevel = 2;
};

} // namespace sl
