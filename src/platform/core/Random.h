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

    /// A whole number in [0, bound) from the one generator; bound > 0.
    static std::uint64_t below(std::uint64_t bound);
    /// The same from another engine (a sound's own rhythm, the ads').
    static std::uint64_t below(std::mt19937_64& engine, std::uint64_t bound);
    /// A float in [0, 1) from `engine`. Each mapping from engine bits is
    /// our own code, never a standard distribution, whose algorithm differs
    /// from one standard library to the next: the same seed gives the same
    /// game natively and in the browser.
    static float unitFloat(std::mt19937_64& engine);
};

}  // namespace sr
