/*
 * Sorts instance matrices into a near and a far list by their detail distance from the camera,
 * refilling the caller's vectors.
 */
#include "platform/scene_render/DistantCopies.h"

namespace sr::render {

void splitCopiesByDistance(std::span<const glm::mat4> copies, const CameraView& camera, float fromMetres,
                           std::vector<glm::mat4>& nearCopies, std::vector<glm::mat4>& farCopies) {
    nearCopies.clear();
    farCopies.clear();
    for (const glm::mat4& copy : copies) {
        // Column 3 of the matrix holds the translation.
        const float metres = glm::distance(glm::vec3(copy[3]), camera.position);
        (camera.detailDistance(metres) >= fromMetres ? farCopies : nearCopies).push_back(copy);
    }
}

}  // namespace sr::render
