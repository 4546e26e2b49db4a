/*
 * Checks an impulse's numbers and hands it to the scene's CameraBrain, which ImpulseListener later
 * asks for the displacement. Bad input is logged and dropped here.
 */
#include "engine/camera/ImpulseSource.h"

#include "engine/camera/CameraBrain.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

#include <cmath>

namespace sl {

void ImpulseSource::describe(Describer& d) {
    d.field("defaultVelocity", defaultVelocity, {-100, 100});
    d.field("amplitudeGain", amplitudeGain, {0, 100});
    d.field("frequency", frequency, {0, 1000, "Hz"});
    d.field("duration", duration, {0, 60, "s"});
    d.op("generateImpulse", [this] { generateImpulse(); });
}

void ImpulseSource::generateImpulse(const glm::vec3& v) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z) || !std::isfinite(amplitudeGain)) {
        Log::write("ImpulseSource " + object().path() + ": rejected a non-finite impulse");
        return;
    }
    // The negated comparison also catches NaN, which compares false with everything.
    if (!(duration > 0) || !std::isfinite(duration) || !std::isfinite(frequency)) {
        Log::write("ImpulseSource " + object().path() + ": duration must be > 0 and frequency finite");
        return;
    }
    // The gain is multiplied in now: the default velocity and gain give 0.1 m downwards.
    scene().system<CameraBrain>().addImpulse(v * amplitudeGain, frequency, duration);
}

} // namespace sl
