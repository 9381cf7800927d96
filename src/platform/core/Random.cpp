/*
 * Draws go through one shared mt19937_64, so each one moves the sequence on for all later callers.
 * Until seed() is called, the sequence starts from a fixed seed.
 */
#include "platform/core/Random.h"

namespace sr {

std::mt19937_64& Random::generator() {
    static std::mt19937_64 g(20261223u);
    return g;
}

void Random::seed(std::uint64_t seed) { generator().seed(seed); }

int Random::range(int min, int max) {
    if (max <= min) return min;
    // Unbiased draw from the span as 64-bit so INT_MIN..INT_MAX works.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Both ends are inclusive, hence span - 1: range(2, 5) draws 0 to 2 and returns 2, 3 or 4.
    std::uniform_int_distribution<std::uint64_t> d(0, span - 1);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(d(generator())));
}

float Random::value() {
    // 24 random bits over [0, 2^24] inclusive of both ends.
    std::uniform_int_distribution<std::uint32_t> d(0, 1u << 24);
    return static_cast<float>(d(generator())) / static_cast<float>(1u << 24);
}

float Random::range(float min, float max) {
    if (max <= min) return min;
    float v = min + (max - min) * value();
    return v > max ? max : v;
}

glm::vec3 Random::insideUnitSphere() {
    for (;;) {
        glm::vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        // Points in the cube's corners are drawn again, so one call uses a varying number of
        // draws.
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace sr
