#pragma once
// The hunt world's small meshes that are not art models: the green marker
// ring under a live target, a bullet hole, a splash of blood. Flat-shaded
// MeshData in the art's winding (HuntWorld content only).

#include <glm/glm.hpp>

#include "platform/render/MeshData.h"

namespace sr::content::huntworld {

/// A flat ring lying on the ground (+Y up), outer radius `radius` metres.
render::MeshData ringMesh(float radius, float width, const glm::vec4& color);
/// A disc in the XY plane facing −Z (a decal whose +Z looks into the surface).
render::MeshData discMesh(float radius, const glm::vec4& color);
/// A few droplets around the origin, `radius` metres across: reads the same from any side.
render::MeshData splatMesh(float radius, const glm::vec4& color);

}  // namespace sr::content::huntworld
