#pragma once
// Scatter: deterministic placement of trees, rocks and grass over the
// terrain, keeping out of the water, off steep ground, away from the map
// edge and from circles the scene wants clear (spawn points, the start).

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "content/art/Terrain.h"

namespace sr::art {

struct Placement {
    glm::vec3 position{0.0f};  ///< world, on the ground (metres)
    float yawDegrees = 0.0f;   ///< about Y
    float scale = 1.0f;
    int variant = 0;           ///< which model of the kind
};

struct ScatterSettings {
    int count = 100;                   ///< how many to place (fewer if space runs out)
    float minSpacingMetres = 4.0f;     ///< between any two placements
    float waterMarginMetres = 3.0f;    ///< kept from the water's edge
    float edgeMarginMetres = 6.0f;     ///< kept from the map edge
    float maxSlopeDegrees = 25.0f;
    float minScale = 1.0f, maxScale = 1.0f;
    int variants = 1;
    float clumping = 0.0f;             ///< 0 = even; toward 1 placements gather where smooth noise is high
    float sinkMetres = 0.0f;           ///< lowered into the ground this much (rocks)
    std::vector<glm::vec3> keepClear;  ///< circles (x, z, radius in metres) left empty
    std::uint32_t seed = 1;
};

/// Placements in a fixed order for the same terrain and settings.
std::vector<Placement> scatter(const Terrain& terrain, const ScatterSettings& settings);

/// The map's defaults: sparse acacias, a few rock groups, dense grass.
ScatterSettings treeScatter(std::uint32_t seed = 1);
ScatterSettings rockScatter(std::uint32_t seed = 2);
ScatterSettings grassScatter(std::uint32_t seed = 3);

}  // namespace sr::art
