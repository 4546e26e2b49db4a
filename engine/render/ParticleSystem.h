#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace sl {

// Simple billboard particles in world space (muzzle flashes, impacts, splashes, smoke).
// emit(n) spawns n at the object's position, moving along its forward within a cone.
// Simulated every frame in the animation step with scaled time, windowed or not.
class ParticleSystem : public Component {
    SL_COMPONENT(ParticleSystem)
public:
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float age = 0;       // seconds
        float lifetime = 1;  // seconds
        float size = 0.1f;   // metres
    };

    Color startColor;
    Color endColor{{1, 1, 1, 0}};
    float startSize = 0.15f;      // metres
    float endSize = 0.05f;        // metres
    float startSpeed = 3.0f;      // metres per second
    float startLifetime = 0.6f;   // seconds, > 0
    float lifetimeJitter = 0.3f;  // fraction 0..1 of random shortening
    float coneAngle = 25.0f;      // degrees around forward (180 = all directions)
    float gravityModifier = 0.0f; // times 9.81 m/s^2 downwards
    float emissionRate = 0.0f;    // particles per second while playing
    // Particles alive at once; a hard cap bounds what any data can allocate.
    static constexpr int kMaxParticles = 10000;
    int maxParticles = 500;
    bool playOnAwake = false;
    bool additive = false;        // glows (flashes) add light instead of covering
    // Largest drawn size as a fraction of the view's height (0: no limit), so that a flash
    // sized to be seen from behind the player does not fill a first-person view.
    float maxScreenSize = 0.0f;

    void describe(Describer& d) override;

    // Spawns n particles now (n is clamped to the free room under maxParticles).
    void emit(int n);
    void play() { mPlaying = true; }
    void stop() { mPlaying = false; }
    bool isPlaying() const { return mPlaying; }
    void clear() { mParticles.clear(); }
    int particleCount() const { return int(mParticles.size()); }
    const std::vector<Particle>& particles() const { return mParticles; }

    // Advances by dt seconds (engine use: called by the render system each frame).
    void simulate(float dt);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class RenderSystem;
    int mListSlot = -1; // in the render system's list while enabled and active
    float random01();
    std::vector<Particle> mParticles;
    float mEmitDebt = 0;
    bool mPlaying = false;
    std::uint32_t mSeed = 0x2545f491u;
};

} // namespace sl
