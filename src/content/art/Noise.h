#pragma once
// Smooth value noise for terrain and markings. Pure arithmetic (no sin/exp),
// so the same seed gives the same numbers everywhere.

#include <cstdint>

#include <glm/glm.hpp>

namespace sr::art {

/// Value noise in [0, 1) on a unit lattice, quintic-smoothed.
float valueNoise(glm::vec2 p, std::uint32_t seed);
float valueNoise(glm::vec3 p, std::uint32_t seed);

/// Fractal sum of `octaves` layers, each twice the frequency and half the
/// amplitude of the last, normalised to [0, 1).
float fractalNoise(glm::vec2 p, int octaves, std::uint32_t seed);

/// Distance to the nearest and second-nearest jittered cell point (cells of
/// size 1), for spots and patches.
struct CellDistances {
    float nearest = 0.0f;
    float second = 0.0f;
    std::uint32_t nearestId = 0;  ///< a hash naming the nearest cell
};
CellDistances cellNoise(glm::vec3 p, std::uint32_t seed);

}  // namespace sr::art
