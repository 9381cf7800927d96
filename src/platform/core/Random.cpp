#include "platform/core/Random.h"

namespace sr {

std::mt19937_64& Random::generator() {
    static std::mt19937_64 g(20261223u);
    return g;
}

void Random::seed(std::uint64_t seed) { generator().seed(seed); }

std::uint64_t Random::below(std::uint64_t bound) { return below(generator(), bound); }

std::uint64_t Random::below(std::mt19937_64& engine, std::uint64_t bound) {
    // Lemire's multiply-and-shift with rejection of the biased low products:
    // the same draws the native standard library makes for a 64-bit engine,
    // written out so that every build (the browser's library maps ranges
    // its own way) gets the same numbers from the same seed.
    using Wide = unsigned __int128;
    Wide product = Wide(engine()) * Wide(bound);
    std::uint64_t low = static_cast<std::uint64_t>(product);
    if (low < bound) {
        const std::uint64_t threshold = (0 - bound) % bound;
        while (low < threshold) {
            product = Wide(engine()) * Wide(bound);
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<std::uint64_t>(product >> 64);
}

float Random::unitFloat(std::mt19937_64& engine) {
    // [0, 1): the engine's 64 bits as a float over 2^64, as the native
    // library's canonical float draw makes it, below 1 after rounding.
    const float value = static_cast<float>(engine()) / 18446744073709551616.0f;
    return value < 1.0f ? value : 0x1.fffffep-1f;
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    // Unbiased draw from the span as 64-bit so INT_MIN..INT_MAX works.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(below(span)));
}

float Random::value() {
    // 24 random bits over [0, 2^24] inclusive of both ends.
    return static_cast<float>(below((1u << 24) + 1)) / static_cast<float>(1u << 24);
}

float Random::range(float min, float max) {
    if (max <= min) return min;
    float v = min + (max - min) * value();
    return v > max ? max : v;
}

glm::vec3 Random::insideUnitSphere() {
    for (;;) {
        // One draw a statement: the order of a call's arguments is the
        // compiler's choice, and the same seed must give the same point in
        // every build (z, then y, then x, as the game has always drawn them).
        const float z = range(-1.0f, 1.0f);
        const float y = range(-1.0f, 1.0f);
        const float x = range(-1.0f, 1.0f);
        const glm::vec3 p(x, y, z);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace sr
