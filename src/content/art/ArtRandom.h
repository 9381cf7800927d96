#pragma once
// ArtRandom: the small seeded generator behind every procedural asset.
// Art must come out bit-identical for the same seed on every run, so it uses
// its own splitmix64 stream and integer-to-float conversion rather than the
// standard library's distributions (whose results differ between library
// versions).

#include <cstdint>

namespace sr::art {

class ArtRandom {
public:
    explicit ArtRandom(std::uint64_t seed) : state_(seed ^ 0x6A09E667F3BCC909ull) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    /// Float in [0, 1).
    float unit() { return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f); }

    /// Float in [lo, hi).
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }

    /// Integer in [0, count); 0 when count <= 0.
    int index(int count) {
        return count <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(count));
    }

private:
    std::uint64_t state_;
};

/// A stateless 32-bit hash of lattice coordinates, for noise and patterns.
inline std::uint32_t latticeHash(int x, int y, int z, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B1u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA77u;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
    h = (h << 17) | (h >> 15);
    h ^= static_cast<std::uint32_t>(z) * 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

/// The hash mapped to [0, 1).
inline float latticeUnit(int x, int y, int z, std::uint32_t seed) {
    return static_cast<float>(latticeHash(x, y, z, seed) >> 8) * (1.0f / 16777216.0f);
}

}  // namespace sr::art
