#pragma once
// Rasterizer: a small software renderer for the art's own pictures: model
// thumbnails, the rider silhouette of the app icon, and the offline preview
// that lets us check the models without the GPU renderer. Flat shading from
// the stored normals with a sun and a sky/ground ambient, a depth buffer,
// back faces culled by the winding MeshData promises, 2×2 supersampling.

#include <vector>

#include <glm/glm.hpp>

#include "content/art/Image.h"
#include "platform/render/MeshData.h"

namespace sr::art {

struct RasterView {
    glm::vec3 eye{4.0f, 2.0f, 4.0f};      ///< metres
    glm::vec3 target{0.0f, 1.0f, 0.0f};   ///< metres
    bool orthographic = false;
    float orthoHalfHeight = 2.0f;         ///< metres visible above/below the target (orthographic)
    float fovDegrees = 40.0f;             ///< vertical field of view (perspective)
};

struct RasterLight {
    glm::vec3 towardSun = glm::normalize(glm::vec3(-0.5f, 0.8f, -0.35f));  ///< unit, toward the light
    glm::vec3 sunColor{1.0f, 0.92f, 0.8f};
    glm::vec3 skyAmbient{0.42f, 0.45f, 0.5f};
    glm::vec3 groundAmbient{0.28f, 0.22f, 0.16f};
};

class Rasterizer {
public:
    /// Output size in pixels; the internal buffer is twice that per axis.
    Rasterizer(int width, int height);

    void clear(glm::vec4 linearColor);
    /// Vertical gradient background (linear RGB, opaque).
    void clearGradient(glm::vec3 top, glm::vec3 bottom);
    void setView(const RasterView& view);
    void setLight(const RasterLight& light) { light_ = light; }
    /// When set, every face is drawn in this flat linear colour (silhouettes).
    void setSilhouette(bool enabled, glm::vec4 color = {0.0f, 0.0f, 0.0f, 1.0f});
    /// Restricts drawing to a sub-rectangle of the output, in output pixels.
    void setViewport(int x, int y, int width, int height);

    void drawMesh(const render::MeshData& mesh, const glm::mat4& modelToWorld);
    /// Draws every part in its bind pose (pivots accumulated down the tree).
    void drawModel(const render::Model& model, const glm::mat4& modelToWorld);

    /// Faces drawn and faces culled as back-facing since the last clear.
    int facesDrawn() const { return facesDrawn_; }
    int facesCulled() const { return facesCulled_; }

    /// Downsampled sRGB image.
    Image resolve() const;

private:
    void rasterTriangle(const glm::vec4 clip[3], glm::vec3 color);

    int width_, height_;   // internal (supersampled) size
    std::vector<glm::vec4> color_;
    std::vector<float> depth_;
    glm::mat4 viewProj_{1.0f};
    RasterLight light_;
    bool silhouette_ = false;
    glm::vec4 silhouetteColor_{0.0f};
    int vx_ = 0, vy_ = 0, vw_ = 0, vh_ = 0;  // viewport, internal pixels
    int facesDrawn_ = 0;
    int facesCulled_ = 0;
    bool orthographic_ = false;
};

/// World transform (translation only, bind pose) of each part of a model.
std::vector<glm::vec3> partOrigins(const render::Model& model);

}  // namespace sr::art
