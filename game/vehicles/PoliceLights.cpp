/*
 * Alternates the red and blue lamps on a clock and runs the siren with them. mWasActive remembers
 * the last update's state, so the siren is started or stopped only when activeLight changes, while
 * the lamps are set again on every active update.
 */
#include "game/vehicles/PoliceLights.h"

#include "game/vehicles/Lamp.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Scene.h"

#include <cmath>

namespace game {

void PoliceLights::describe(sl::Describer& d) {
    d.field("activeLight", activeLight);
    d.field("redLights", redLights);
    d.field("blueLights", blueLights);
    d.field("siren", siren);
    d.field("flashRate", flashRate, {0.01, 100, "1/s"});
}

void PoliceLights::setLamps(float red, float blue) {
    for (auto& h : redLights)
        if (Lamp* l = h.get()) l->intensity = red;
    for (auto& h : blueLights)
        if (Lamp* l = h.get()) l->intensity = blue;
}

void PoliceLights::update() {
    if (!activeLight) {
        if (mWasActive) {
            setLamps(0, 0);
            if (sl::AudioSource* a = siren.get()) a->stop();
        }
        mWasActive = false;
        return;
    }
    if (!mWasActive) {
        mClock = 0;
        mRed = true;
        if (sl::AudioSource* a = siren.get()) {
            a->loop = true;
            a->play();
        }
    }
    mWasActive = true;
    const float rate = std::isfinite(flashRate) && flashRate > 0.0f ? flashRate : 4.0f;
    mClock += scene().time().deltaTime();
    if (mClock >= 1.0f / rate) {
        // Keeps the remainder so the rhythm does not drift. At 4 changes per second the period is
        // 0.25 s: a clock of 0.6 leaves 0.1 and flips the colour once.
        mClock = std::fmod(mClock, 1.0f / rate);
        mRed = !mRed;
    }
    setLamps(mRed ? 8.0f : 0.0f, mRed ? 0.0f : 8.0f);
}

// A disabled behaviour gets no further updates, so the lamps and siren are switched off here.
void PoliceLights::onDisable() {
    if (mWasActive) {
        setLamps(0, 0);
        if (sl::AudioSource* a = siren.get()) a->stop();
    }
    mWasActive = false;
}

} // namespace game
