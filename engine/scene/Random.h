#pragma once

#include <glm/vec3.hpp>

#include <cstdint>

namespace sl {

// Seeded random numbers (xoshiro128**), the same sequence for the same seed on every machine.
class Random {
public:
    static void seed(std::uint64_t s);
    // Uniform in [0, 1).
    static float value();
    // Uniform float in [min, max].
    static float range(float min, float max);
    // Uniform integer in [min, max) (max exclusive); min when max <= min.
    static int range(int min, int max);
    // Uniform point inside the unit sphere.
    static glm::vec3 insideUnitSphere();
    static glm::vec3 onUnitSphere();

private:
    static std::uint32_t next();
};

} // namespace sl
