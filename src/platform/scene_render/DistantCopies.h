#pragma once
// DistantCopies: an instanced prop's copies split by distance from the
// camera, so those far off draw a model of fewer faces (InstancedView's
// distantMesh). One more instanced call per pass for the far ones; the
// vertex stage, which llvmpipe runs on one thread, shades a third as much
// for each of them.

#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Camera.h"

namespace sr::render {

/// Puts each copy (by its matrix's origin) into `nearCopies` or, when at
/// least `fromMetres` from `camera` as a 60° lens would see it, into
/// `farCopies`. Both are cleared first; order is kept.
void splitCopiesByDistance(std::span<const glm::mat4> copies, const CameraView& camera, float fromMetres,
                           std::vector<glm::mat4>& nearCopies, std::vector<glm::mat4>& farCopies);

}  // namespace sr::render
