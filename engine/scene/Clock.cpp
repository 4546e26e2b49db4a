/*
 * Keeps scaled, unscaled and fixed-step time as separate running totals.
 */
#include "engine/scene/Clock.h"

#include <algorithm>
#include <cmath>

namespace sl {

void Clock::reset() {
    mTime = mDeltaTime = mUnscaledDeltaTime = mUnscaledTime = mFixedTime = 0;
    mFrameCount = 0;
    mInFixed = false;
}

void Clock::beginFrame(float realDeltaSeconds) {
    // A NaN, infinite or negative delta would corrupt the totals for good, so it counts as 0.
    if (!std::isfinite(realDeltaSeconds) || realDeltaSeconds < 0) realDeltaSeconds = 0;
    mUnscaledDeltaTime = realDeltaSeconds;
    mUnscaledTime += realDeltaSeconds;
    // With a limit of 1/3 and scale 0.5, a 0.5 s frame adds about 0.167 s here but 0.5 s to
    // unscaled time.
    mDeltaTime = std::min(realDeltaSeconds, mMaximumDeltaTime) * mTimeScale;
    mTime += mDeltaTime;
    ++mFrameCount;
}

void Clock::beginFixedStep() {
    mInFixed = true;
    mFixedTime += mFixedDeltaTime;
}

void Clock::endFixedStep() { mInFixed = false; }

} // namespace sl
