/*
 * Draws random numbers from one shared 128-bit state that each draw advances, so a result depends
 * on the seed and on the draws made since.
 */
#include "engine/scene/Random.h"

#include <glm/geometric.hpp>

namespace sl {

namespace {
std::uint32_t gState[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x85A308D3u};
std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
} // namespace

void Random::seed(std::uint64_t s) {
    std::uint64_t a = splitmix(s), b = splitmix(s);
    gState[0] = static_cast<std::uint32_t>(a);
    gState[1] = static_cast<std::uint32_t>(a >> 32);
    gState[2] = static_cast<std::uint32_t>(b);
    // The forced low bit keeps the state from being all zero, which the generator could never
    // leave.
    gState[3] = static_cast<std::uint32_t>(b >> 32) | 1u;
}

std::uint32_t Random::next() {
    const std::uint32_t result = rotl(gState[1] * 5, 7) * 9;
    const std::uint32_t t = gState[1] << 9;
    gState[2] ^= gState[0];
    gState[3] ^= gState[1];
    gState[1] ^= gState[2];
    gState[0] ^= gState[3];
    gState[2] ^= t;
    gState[3] = rotl(gState[3], 11);
    return result;
}

// A float holds 24 bits exactly, so the largest result is 16777215 / 16777216, just below 1.
float Random::value() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }

float Random::range(float min, float max) {
    return min + (max - min) * (static_cast<float>(next() >> 8) * (1.0f / 16777215.0f));
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    const std::uint32_t span = static_cast<std::uint32_t>(max - min);
    return min + static_cast<int>(next() % span);
}

glm::vec3 Random::insideUnitSphere() {
    // Points of the cube that fall outside the sphere are drawn again, so one call may use up more
    // than three numbers of the sequence.
    for (;;) {
        glm::vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec3 Random::onUnitSphere() {
    for (;;) {
        glm::vec3 p = insideUnitSphere();
        float l = glm::length(p);
        if (l > 1e-4f) return p / l;
    }
}

} // namespace sl
