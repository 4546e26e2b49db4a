/*
 * Advances the static game clock: beginFrame runs once per frame, and the fixed-step pair brackets
 * each step so that deltaTime() reports the fixed length inside it.
 */
#include "engine/scene/Time.h"

#include <algorithm>
#include <cmath>

namespace sl {

void Time::reset() {
    sTime = sDeltaTime = sUnscaledDeltaTime = sUnscaledTime = sFixedTime = 0;
    sFrameCount = 0;
    sInFixed = false;
}

void Time::beginFrame(float realDeltaSeconds) {
    if (!std::isfinite(realDeltaSeconds) || realDeltaSeconds < 0) realDeltaSeconds = 0;
    sUnscaledDeltaTime = realDeltaSeconds;
    sUnscaledTime += realDeltaSeconds;
    // With timeScale 0.5, a 1 s hitch gives min(1, 1/3) * 0.5, about 0.167 s.
    sDeltaTime = std::min(realDeltaSeconds, sMaximumDeltaTime) * sTimeScale;
    sTime += sDeltaTime;
    ++sFrameCount;
}

void Time::beginFixedStep() {
    sInFixed = true;
    sFixedTime += sFixedDeltaTime;
}

void Time::endFixedStep() { sInFixed = false; }

} // namespace sl
