#pragma once
// Scenery: the savanna's props, each a single-part model ("body") with its
// origin on the ground at the base, to be instanced many times. Acacias
// have flat umbrella crowns; rocks sit slightly sunk; grass clumps are a
// handful of blades. Sizes in metres.

#include <cstdint>

#include "content/art/Terrain.h"
#include "platform/render/MeshData.h"

namespace sr::art {

inline constexpr int kAcaciaVariants = 3;
inline constexpr int kRockVariants = 4;

/// How finely a prop is made: Distant is the same prop in fewer faces, for
/// copies far from the camera.
enum class ArtDetail { Full, Distant };

/// Acacia `variant` (0..2, clamped): about 4.5–6.5 m tall, crowns 5.5–8.5 m
/// across. The distant one is the same tree (same limbs, same crown) in
/// about a third of the faces.
render::Model buildAcacia(int variant, std::uint64_t seed = 1, ArtDetail detail = ArtDetail::Full);
/// Rock `variant` (0..3, clamped): from a 0.5 m stone to a 2.5 m boulder.
render::Model buildRock(int variant, std::uint64_t seed = 1);
/// A tiny clump of dry grass (a dozen or so triangles, 0.3–0.5 m tall).
render::MeshData buildGrassClump(std::uint64_t seed = 1);
/// The water-hole surface: a flat disc at the water level covering the
/// water, its rim hidden under the shore. World space.
render::MeshData buildWaterSurface(const Terrain& terrain);

/// All parts of a model merged into one mesh in the bind pose (for
/// instancing and static batching).
render::MeshData flattenModel(const render::Model& model);

}  // namespace sr::art
