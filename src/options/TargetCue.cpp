/*
 * Shows or hides a marker mesh according to the colour-blind option, and builds the pointer's
 * geometry. The option is read on every update, so a change needs no listener.
 */
#include "options/TargetCue.h"

#include "options/OptionsStore.h"
#include "platform/anim/ModelView.h"

namespace sr::game {

void TargetCue::onUpdate() {
    MeshView* v = view.get();
    if (!v) return;
    const bool on = OptionsStore::values().colourBlindHighlight;
    if (v->enabled() != on) v->setEnabled(on);
}

std::shared_ptr<const render::MeshData> TargetCue::pointerMesh(float width, float height) {
    // An upside-down square pyramid: four faces meeting at the tip, a flat top.
    auto mesh = std::make_shared<render::MeshData>();
    // The width must not be zero: all corners would fall on one line and the normals could not be
    // normalised.
    const float h = width * 0.5f;
    const glm::vec3 tip(0.0f, 0.0f, 0.0f);
    const glm::vec3 top[4] = {{-h, height, -h}, {h, height, -h}, {h, height, h}, {-h, height, h}};
    const glm::vec4 cream(1.0f, 0.97f, 0.91f, 1.0f);
    auto face = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        for (const glm::vec3& p : {a, b, c}) {
            // Corners are not shared between faces, so each triangle keeps its own flat normal.
            // Six triangles make 18 vertices.
            mesh->indices.push_back(static_cast<std::uint32_t>(mesh->positions.size()));
            mesh->positions.push_back(p);
            mesh->normals.push_back(n);
            mesh->colors.push_back(cream);
        }
    };
    for (int i = 0; i < 4; ++i) face(tip, top[(i + 1) % 4], top[i]);
    face(top[0], top[1], top[2]);
    face(top[0], top[2], top[3]);
    return mesh;  // drawn double-sided: the winding does not matter
}

}  // namespace sr::game
