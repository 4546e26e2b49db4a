/*
 * Spawns, moves and retires particles on the CPU. simulate() first turns the emission rate into
 * whole particles through emit(), then ages and moves all of them, and finally removes the expired
 * ones. emit() can also be called directly for a burst, whether or not the system is playing.
 * While enabled, the component is registered with the scene's RenderSystem.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace sl {

void ParticleSystem::describe(Describer& d) {
    d.field("startColor", startColor);
    d.field("endColor", endColor);
    d.field("startSize", startSize, {0, 100, "m"});
    d.field("endSize", endSize, {0, 100, "m"});
    d.field("startSpeed", startSpeed, {0, 1000, "m/s"});
    d.field("startLifetime", startLifetime, {0.001, 60, "s"});
    d.field("lifetimeJitter", lifetimeJitter, {0, 1});
    d.field("coneAngle", coneAngle, {0, 180, "deg"});
    d.field("gravityModifier", gravityModifier, {-100, 100});
    d.field("emissionRate", emissionRate, {0, 10000, "1/s"});
    d.field("maxParticles", maxParticles, {0, ParticleSystem::kMaxParticles});
    d.field("playOnAwake", playOnAwake);
    d.field("additive", additive);
    d.field("maxScreenSize", maxScreenSize, {0, 10});
    d.op("Emit", [this](int n) { emit(n); });
    d.op("Play", [this] { play(); });
    d.op("Stop", [this] { stop(); });
}

void ParticleSystem::awake() {
    scene().system<RenderSystem>();
    if (playOnAwake) mPlaying = true;
}

// A xorshift generator: a nonzero state never becomes zero. The low 24 bits divided by 2^24 fit a
// float exactly, so the result can be 0 but never reaches 1.
float ParticleSystem::random01() {
    mSeed ^= mSeed << 13;
    mSeed ^= mSeed >> 17;
    mSeed ^= mSeed << 5;
    return float(mSeed & 0xffffff) / float(0x1000000);
}

void ParticleSystem::emit(int n) {
    // With maxParticles 500 and 480 alive, room is 20, so emit(50) spawns 20. A negative
    // maxParticles leaves no room.
    const int room = std::max(0, std::min(maxParticles, kMaxParticles) - int(mParticles.size()));
    n = std::clamp(n, 0, room);
    if (n == 0) return;
    const Transform& t = transform();
    const glm::vec3 origin = t.position();
    const glm::vec3 fwd = t.forward(), right = t.right(), up = t.up();
    const float cone = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
    const float life = std::max(0.01f, std::isfinite(startLifetime) ? startLifetime : 0.6f);
    // Adding the coordinates tests them together, since a NaN or infinity in one of them makes the
    // sum non-finite.
    if (!std::isfinite(startSpeed) || !std::isfinite(startSize) || !std::isfinite(origin.x + origin.y + origin.z)) {
        Log::write("render: " + object().path() + " refused to emit particles with a speed, size or position that is not a number");
        return;
    }
    for (int i = 0; i < n; ++i) {
        // A direction inside the cone: polar angle up to `cone`, uniform around the axis.
        const float cosMax = std::cos(cone);
        // Picking the cosine evenly, not the angle, spreads directions evenly over the sphere's
        // cap instead of crowding them at the axis. At 180 degrees cosMax is -1, so cz runs from 1
        // down to -1 and covers the whole sphere.
        const float cz = 1.0f - random01() * (1.0f - cosMax);
        const float sz = std::sqrt(std::max(0.0f, 1.0f - cz * cz));
        const float phi = random01() * 6.2831853f;
        const glm::vec3 dir = fwd * cz + right * (sz * std::cos(phi)) + up * (sz * std::sin(phi));
        Particle p;
        p.position = origin;
        p.velocity = dir * startSpeed;
        // A life of 0.6 s with jitter 0.3 gives 0.42 to 0.6 s. As random01() stays below 1, even
        // full jitter leaves a lifetime above zero, which simulate() divides by.
        p.lifetime = life * (1.0f - std::clamp(lifetimeJitter, 0.0f, 1.0f) * random01());
        p.size = startSize;
        mParticles.push_back(p);
    }
}

void ParticleSystem::simulate(float dt) {
    // Written as a negation so that a NaN dt is turned away as well.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    if (mPlaying && emissionRate > 0) {
        // The fraction carries over between frames: 50 per second over 0.05 s adds 2.5, which
        // emits 2 and keeps 0.5. Particles that emit() has no room for are dropped, not owed.
        mEmitDebt += emissionRate * dt;
        const int n = int(mEmitDebt);
        mEmitDebt -= float(n);
        emit(n);
    }
    const glm::vec3 g(0, -9.81f * (std::isfinite(gravityModifier) ? gravityModifier : 0.0f), 0);
    for (Particle& p : mParticles) {
        p.age += dt;
        // Velocity changes before position, so this step's gravity already affects the move.
        // Particles emitted just above are advanced by the full dt too.
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        const float k = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        p.size = startSize + (endSize - startSize) * k;
    }
    // Expired particles go after the loop, which keeps the vector unchanged while it is walked and
    // the survivors in order.
    mParticles.erase(std::remove_if(mParticles.begin(), mParticles.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     mParticles.end());
}

void ParticleSystem::onEnable() { scene().system<RenderSystem>().add(*this); }

void ParticleSystem::onDisable() {
    if (RenderSystem* rs = scene().findSystem<RenderSystem>()) rs->remove(*this);
}

} // namespace sl
