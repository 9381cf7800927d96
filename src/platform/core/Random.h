#pragma once
// Random: the one seeded generator every random draw of the game comes from
// (`--seed N`: same seed and same commands give the same game). Main thread.

#include <cstdint>
#include <random>

#include <glm/glm.hpp>

namespace sr {

class Random {
public:
    static void seed(std::uint64_t seed);
    /// Integer in [min, max); returns min when max <= min.
    static int range(int min, int max);
    /// Float in [min, max] (inclusive); min when max <= min.
    static float range(float min, float max);
    /// Float in [0, 1].
    static float value();
    /// A point inside the unit sphere (uniform by volume).
    static glm::vec3 insideUnitSphere();
    static std::mt19937_64& generator();
};

}  // namespace sr
