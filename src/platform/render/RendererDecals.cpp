// Renderer: the ground decals' pass. Footprints and blood marks are quads
// on the ground (GroundDecals.h) drawn in one call right after the opaque
// world: each multiplies the colour beneath it (no lighting to work out,
// and a print in shade darkens the shade), faded by the same fog as the
// ground, tested against the depth buffer but never writing it.
#include <cstddef>

#include "platform/render/RendererImpl.h"

namespace sr::render {
namespace {

const char* const kDecalVertex = R"(
layout(location = 0) in vec3 aPosition;  // world, metres
layout(location = 1) in vec2 aUv;        // -1..1 across and along
layout(location = 2) in vec4 aColor;     // rgb multiplier, opacity
layout(location = 3) in float aShape;    // 0 oval, 1 hoof print
uniform mat4 uViewProj;
out vec3 vWorldPos;
out vec2 vUv;
out vec4 vColor;
out float vShape;
void main() {
    vWorldPos = aPosition;
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kDecalFragment = R"(
uniform vec4 uFogParams;   // start m, 1 / (end - start) per m, max opacity
uniform vec3 uCameraPos;
in vec3 vWorldPos;
in vec2 vUv;
in vec4 vColor;
in float vShape;
out vec4 fragColor;
void main() {
    vec2 p = vUv;
    if (vShape > 0.5) {
        // A cloven hoof: two narrow lobes side by side, toes a little apart.
        p = vec2(abs(p.x) * 2.0 - 1.1, p.y) * vec2(1.0, 1.05);
    }
    float mask = clamp(1.0 - dot(p, p), 0.0, 1.0);
    mask = mask * mask * (3.0 - 2.0 * mask);
    float f = clamp((length(vWorldPos - uCameraPos) - uFogParams.x) * uFogParams.y, 0.0, 1.0);
    float fog = f * f * (3.0 - 2.0 * f) * uFogParams.z;
    float a = vColor.a * mask * (1.0 - fog);
    fragColor = vec4(mix(vec3(1.0), vColor.rgb, a), 1.0);
}
)";

}  // namespace

Status Renderer::Impl::buildDecalProgram(const char* header) {
    return decalProgram.build("ground decals", header, {kDecalVertex}, {kDecalFragment});
}

void Renderer::Impl::createDecalGeometry() {
    decalGeometry.create();
    vertexAttribute(0, 3, GL_FLOAT, false, sizeof(DecalVertex), offsetof(DecalVertex, position));
    vertexAttribute(1, 2, GL_FLOAT, false, sizeof(DecalVertex), offsetof(DecalVertex, uv));
    vertexAttribute(2, 4, GL_FLOAT, false, sizeof(DecalVertex), offsetof(DecalVertex, color));
    vertexAttribute(3, 1, GL_FLOAT, false, sizeof(DecalVertex), offsetof(DecalVertex, shape));
}

void Renderer::Impl::destroyDecals() {
    decalGeometry.destroy();
    decalProgram.destroy();
}

void Renderer::Impl::decalPass() {
    if (decals.empty() || !decalProgram.id()) return;
    decalProgram.use();
    glUniformMatrix4fv(decalProgram.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    const float fogSpan = std::max(frame.fog.endMetres - frame.fog.startMetres, 0.01f);
    glUniform4f(decalProgram.uniform("uFogParams"), frame.fog.startMetres, 1.0f / fogSpan,
                std::clamp(frame.fog.maxOpacity, 0.0f, 1.0f), 0.0f);
    glUniform3fv(decalProgram.uniform("uCameraPos"), 1, glm::value_ptr(frame.camera.position));
    decalGeometry.upload(decals.vertices(), decals.indices());
    glEnable(GL_BLEND);
    glBlendFunc(GL_DST_COLOR, GL_ZERO);  // multiply: the ground darkens beneath the mark
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    glDisable(GL_CULL_FACE);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(decals.indices().size()), GL_UNSIGNED_INT, nullptr);
    countDraw(static_cast<long long>(decals.indices().size() / 3));
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace sr::render
