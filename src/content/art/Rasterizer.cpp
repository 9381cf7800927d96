/*
 * Draws flat-shaded models into an image on the CPU. Colour and depth buffers hold two samples per
 * output pixel in each direction, and resolve() averages them down at the end. A frame runs from
 * clear through setViewport and setView to the draw calls, which transform, light, cull and
 * depth-test one triangle at a time. The view takes its aspect ratio from the current viewport, so
 * the viewport must be set first.
 */
#include "content/art/Rasterizer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "content/art/Color.h"

namespace sr::art {

// Sizes below 1 are raised to 1, then doubled: a 100 x 50 image is held as 200 x 100 samples.
// Depth starts at 1, the far plane.
Rasterizer::Rasterizer(int width, int height)
    : width_(std::max(1, width) * 2), height_(std::max(1, height) * 2),
      color_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)),
      depth_(color_.size(), 1.0f), vw_(width_), vh_(height_) {}

void Rasterizer::clear(glm::vec4 linearColor) {
    std::fill(color_.begin(), color_.end(), linearColor);
    std::fill(depth_.begin(), depth_.end(), 1.0f);
    facesDrawn_ = facesCulled_ = 0;
}

void Rasterizer::clearGradient(glm::vec3 top, glm::vec3 bottom) {
    for (int y = 0; y < height_; ++y) {
        const float t = static_cast<float>(y) / static_cast<float>(height_ - 1 > 0 ? height_ - 1 : 1);
        const glm::vec4 c(glm::mix(top, bottom, t), 1.0f);
        std::fill_n(color_.begin() + static_cast<std::ptrdiff_t>(y) * width_, width_, c);
    }
    std::fill(depth_.begin(), depth_.end(), 1.0f);
    facesDrawn_ = facesCulled_ = 0;
}

// Takes output pixels and stores samples. Colour is left alone, so several views can share one
// background. Call setView again afterwards, since the projection keeps the old aspect ratio.
void Rasterizer::setViewport(int x, int y, int width, int height) {
    vx_ = x * 2;
    vy_ = y * 2;
    vw_ = width * 2;
    vh_ = height * 2;
    // Each viewport starts with a fresh depth range.
    for (int py = std::max(0, vy_); py < std::min(height_, vy_ + vh_); ++py) {
        for (int px = std::max(0, vx_); px < std::min(width_, vx_ + vw_); ++px) {
            depth_[static_cast<std::size_t>(py) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(px)] = 1.0f;
        }
    }
}

void Rasterizer::setView(const RasterView& view) {
    const glm::vec3 forward = glm::normalize(view.target - view.eye);
    // Looking within about 8 degrees of straight up or down, Y is nearly parallel to the view and
    // gives no usable side axis, so Z takes over as up.
    const glm::vec3 up = std::fabs(forward.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::mat4 viewMatrix = glm::lookAtLH(view.eye, view.target, up);
    const float aspect = static_cast<float>(vw_) / static_cast<float>(std::max(1, vh_));
    const float distance = glm::length(view.target - view.eye);
    glm::mat4 projection;
    // The far plane grows with the eye's distance, so distant framings are not cut off. Both
    // projections give depth in -1..1, which rasterTriangle remaps to 0..1.
    if (view.orthographic) {
        const float h = view.orthoHalfHeight;
        projection = glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, 0.01f, distance * 4.0f + 100.0f);
    } else {
        projection = glm::perspectiveLH_NO(glm::radians(view.fovDegrees), aspect, 0.05f, distance * 4.0f + 500.0f);
    }
    orthographic_ = view.orthographic;
    viewProj_ = projection * viewMatrix;
}

void Rasterizer::setSilhouette(bool enabled, glm::vec4 color) {
    silhouette_ = enabled;
    silhouetteColor_ = color;
}

void Rasterizer::drawMesh(const render::MeshData& mesh, const glm::mat4& modelToWorld) {
    // The inverse transpose keeps normals perpendicular to their faces under non-uniform scale. It
    // needs an invertible matrix, so no axis may be scaled to zero.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(modelToWorld)));
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        glm::vec4 clip[3];
        for (int k = 0; k < 3; ++k) {
            const glm::vec3 p = mesh.positions[mesh.indices[i + static_cast<std::size_t>(k)]];
            clip[k] = viewProj_ * modelToWorld * glm::vec4(p, 1.0f);
        }
        // The first corner's normal and colour stand for the whole triangle, which relies on
        // meshes being flat-shaded with unshared face attributes.
        const std::uint32_t first = mesh.indices[i];
        glm::vec3 color;
        if (silhouette_) {
            color = glm::vec3(silhouetteColor_);
        } else {
            const glm::vec3 n = glm::normalize(normalMatrix * mesh.normals[first]);
            const float diffuse = std::max(0.0f, glm::dot(n, light_.towardSun));
            // Ambient light blends by facing: a normal straight up takes all sky, straight down
            // all ground, and a level one half of each.
            const float sky = 0.5f + 0.5f * n.y;
            const glm::vec3 ambient = glm::mix(light_.groundAmbient, light_.skyAmbient, sky);
            color = glm::vec3(mesh.colors[first]) * (ambient + light_.sunColor * diffuse);
        }
        rasterTriangle(clip, color);
    }
}

std::vector<glm::vec3> partOrigins(const render::Model& model) {
    std::vector<glm::vec3> origins(model.parts.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i < model.parts.size(); ++i) {
        const int parent = model.parts[i].parent;
        // One forward pass is enough because parents come before their children. A parent index
        // that breaks this order, or -1, counts as a root at the origin.
        const glm::vec3 base = parent >= 0 && static_cast<std::size_t>(parent) < i ? origins[static_cast<std::size_t>(parent)] : glm::vec3(0.0f);
        origins[i] = base + model.parts[i].pivot;
    }
    return origins;
}

void Rasterizer::drawModel(const render::Model& model, const glm::mat4& modelToWorld) {
    const std::vector<glm::vec3> origins = partOrigins(model);
    for (std::size_t i = 0; i < model.parts.size(); ++i) {
        // The part's offset applies before modelToWorld, so it turns and scales with the model.
        drawMesh(model.parts[i].mesh, modelToWorld * glm::translate(glm::mat4(1.0f), origins[i]));
    }
}

void Rasterizer::rasterTriangle(const glm::vec4 clip[3], glm::vec3 color) {
    // Near-plane rejection only: preview cameras keep the models in front.
    for (int k = 0; k < 3; ++k) {
        // One corner at or behind the eye drops the whole triangle, as nothing is clipped; this
        // also keeps the divide by w valid. Orthographic views have w = 1 and always pass.
        if (clip[k].w <= 1e-4f) return;
    }
    glm::vec3 screen[3];
    for (int k = 0; k < 3; ++k) {
        const glm::vec3 ndc = glm::vec3(clip[k]) / clip[k].w;
        // NDC y is up; our rows run top to bottom.
        screen[k] = {static_cast<float>(vx_) + (ndc.x * 0.5f + 0.5f) * static_cast<float>(vw_),
                     static_cast<float>(vy_) + (0.5f - ndc.y * 0.5f) * static_cast<float>(vh_), ndc.z * 0.5f + 0.5f};
    }
    // Counter-clockwise in NDC (y up) is front-facing; rows flip y, so the
    // front faces have a negative area here.
    const float area = (screen[1].x - screen[0].x) * (screen[2].y - screen[0].y) -
                       (screen[2].x - screen[0].x) * (screen[1].y - screen[0].y);
    // Edge-on triangles with zero area are dropped here too, which keeps the later division by
    // area valid.
    if (area >= 0.0f) {
        ++facesCulled_;
        return;
    }
    ++facesDrawn_;
    // The pixel box is clamped to both viewport and image, so a triangle can't spill into a
    // neighbouring view or index outside the buffers.
    const int minX = std::max(vx_, static_cast<int>(std::floor(std::min({screen[0].x, screen[1].x, screen[2].x}))));
    const int maxX = std::min(std::min(width_, vx_ + vw_) - 1, static_cast<int>(std::ceil(std::max({screen[0].x, screen[1].x, screen[2].x}))));
    const int minY = std::max(vy_, static_cast<int>(std::floor(std::min({screen[0].y, screen[1].y, screen[2].y}))));
    const int maxY = std::min(std::min(height_, vy_ + vh_) - 1, static_cast<int>(std::ceil(std::max({screen[0].y, screen[1].y, screen[2].y}))));
    const glm::vec4 rgba(color, silhouette_ ? silhouetteColor_.a : 1.0f);
    for (int y = std::max(0, minY); y <= maxY; ++y) {
        for (int x = std::max(0, minX); x <= maxX; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            const float w0 = (screen[2].x - screen[1].x) * (py - screen[1].y) - (screen[2].y - screen[1].y) * (px - screen[1].x);
            const float w1 = (screen[0].x - screen[2].x) * (py - screen[2].y) - (screen[0].y - screen[2].y) * (px - screen[2].x);
            const float w2 = (screen[1].x - screen[0].x) * (py - screen[0].y) - (screen[1].y - screen[0].y) * (px - screen[0].x);
            // Samples exactly on an edge count as inside, so triangles sharing an edge leave no
            // gap between them.
            if (w0 > 0.0f || w1 > 0.0f || w2 > 0.0f) continue;  // outside (front faces wind negative here)
            // The three weights sum to area and share its negative sign, so the quotients are
            // positive fractions. Depth after the divide by w is linear on screen, so plain
            // interpolation is exact.
            const float z = (w0 * screen[0].z + w1 * screen[1].z + w2 * screen[2].z) / area;
            const std::size_t index = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
            // On equal depth the earlier triangle stays. As the buffer is cleared to 1, this also
            // rejects anything at or beyond the far plane.
            if (z < 0.0f || z >= depth_[index]) continue;
            depth_[index] = z;
            // The sample is replaced, not blended, even when a silhouette colour has alpha below
            // 1.
            color_[index] = rgba;
        }
    }
}

Image Rasterizer::resolve() const {
    Image image = Image::blank(width_ / 2, height_ / 2);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Average with straight alpha: colours weighted by their coverage.
            glm::vec3 rgb(0.0f);
            float alpha = 0.0f;
            for (int sy = 0; sy < 2; ++sy) {
                for (int sx = 0; sx < 2; ++sx) {
                    const glm::vec4 c = color_[static_cast<std::size_t>(y * 2 + sy) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x * 2 + sx)];
                    rgb += glm::vec3(c) * c.a;
                    alpha += c.a;
                }
            }
            // Dividing by total alpha stops empty samples from darkening edges: one opaque red
            // sample out of four stays pure red, with alpha 0.25 stored as 64.
            if (alpha > 0.0f) rgb /= alpha;
            alpha *= 0.25f;
            std::uint8_t* p = image.pixel(x, y);
            for (int c = 0; c < 3; ++c) {
                // Averaging is done in linear light, so the sRGB conversion must come last; adding
                // 0.5 rounds to the nearest byte.
                p[c] = static_cast<std::uint8_t>(std::clamp(linearToSrgb(rgb[c]) * 255.0f + 0.5f, 0.0f, 255.0f));
            }
            p[3] = static_cast<std::uint8_t>(std::clamp(alpha * 255.0f + 0.5f, 0.0f, 255.0f));
        }
    }
    return image;
}

}  // namespace sr::art
