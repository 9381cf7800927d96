/*
 * Builds repeatable noise from hashed integer lattice cells. Value noise blends the corner values
 * around a point, and the fractal form stacks octaves of the 2D version. Cell noise instead
 * measures distances to one jittered point per cell. No state is kept, so a result depends on the
 * arguments alone.
 */
#include "content/art/Noise.h"

#include <cmath>

#include "content/art/ArtRandom.h"

namespace sr::art {
namespace {

// Eases 0..1 with zero slope at both ends, so neighbouring cells join without creases: 0.25 gives
// about 0.104, 0.5 gives 0.5.
float quintic(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

}  // namespace

float valueNoise(glm::vec2 p, std::uint32_t seed) {
    // Floor, not a plain cast, keeps the fraction in range below zero: -0.3 lies in cell -1 at
    // 0.7, whereas a cast would pick cell 0.
    const float fx = std::floor(p.x);
    const float fy = std::floor(p.y);
    const int x = static_cast<int>(fx);
    const int y = static_cast<int>(fy);
    const float tx = quintic(p.x - fx);
    const float ty = quintic(p.y - fy);
    const float a = latticeUnit(x, y, 0, seed);
    const float b = latticeUnit(x + 1, y, 0, seed);
    const float c = latticeUnit(x, y + 1, 0, seed);
    const float d = latticeUnit(x + 1, y + 1, 0, seed);
    const float ab = a + (b - a) * tx;
    const float cd = c + (d - c) * tx;
    return ab + (cd - ab) * ty;
}

float valueNoise(glm::vec3 p, std::uint32_t seed) {
    const glm::vec3 f = glm::floor(p);
    const int x = static_cast<int>(f.x);
    const int y = static_cast<int>(f.y);
    const int z = static_cast<int>(f.z);
    const glm::vec3 t{quintic(p.x - f.x), quintic(p.y - f.y), quintic(p.z - f.z)};
    float layer[2];
    for (int dz = 0; dz < 2; ++dz) {
        const float a = latticeUnit(x, y, z + dz, seed);
        const float b = latticeUnit(x + 1, y, z + dz, seed);
        const float c = latticeUnit(x, y + 1, z + dz, seed);
        const float d = latticeUnit(x + 1, y + 1, z + dz, seed);
        const float ab = a + (b - a) * t.x;
        const float cd = c + (d - c) * t.x;
        layer[dz] = ab + (cd - ab) * t.y;
    }
    return layer[0] + (layer[1] - layer[0]) * t.z;
}

float fractalNoise(glm::vec2 p, int octaves, std::uint32_t seed) {
    float sum = 0.0f;
    float amplitude = 1.0f;
    float total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        // Each octave gets its own seed, so the layers don't repeat one lattice pattern at
        // different scales.
        sum += amplitude * valueNoise(p, seed + static_cast<std::uint32_t>(i) * 7919u);
        total += amplitude;
        amplitude *= 0.5f;
        p *= 2.0f;
    }
    // Dividing by the summed amplitudes (1.75 for three octaves) keeps the range of a single
    // layer; zero octaves give 0.
    return total > 0.0f ? sum / total : 0.0f;
}

CellDistances cellNoise(glm::vec3 p, std::uint32_t seed) {
    const glm::vec3 base = glm::floor(p);
    CellDistances out{1e9f, 1e9f, 0};
    for (int dz = -1; dz <= 1; ++dz) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int cx = static_cast<int>(base.x) + dx;
                const int cy = static_cast<int>(base.y) + dy;
                const int cz = static_cast<int>(base.z) + dz;
                const glm::vec3 jitter{latticeUnit(cx, cy, cz, seed), latticeUnit(cx, cy, cz, seed + 1u),
                                       latticeUnit(cx, cy, cz, seed + 2u)};
                const glm::vec3 point = glm::vec3(cx, cy, cz) + jitter;
                const float d = glm::length(point - p);
                // A new nearest point pushes the old one down to second. The strict comparison
                // lets the first cell visited keep a tie, so the id stays repeatable.
                if (d < out.nearest) {
                    out.second = out.nearest;
                    out.nearest = d;
                    out.nearestId = latticeHash(cx, cy, cz, seed + 3u);
                } else if (d < out.second) {
                    out.second = d;
                }
            }
        }
    }
    return out;
}

}  // namespace sr::art
