#pragma once
// FrameDesc: everything a frame's look depends on besides its geometry: the
// camera, the sun, ambient light, fog, the sky and shadows. The defaults are
// the game's golden-hour savanna, so `FrameDesc{.camera = c}` already looks
// right. Colours are linear RGB (0..1, may exceed 1 for light intensity).

#include <glm/glm.hpp>

#include "platform/render/Camera.h"

namespace sr::render {

struct SunLight {
    /// Unit, from the scene toward the sun: 24° up, in the south-west (−X, −Z) of the map.
    glm::vec3 directionToSun = glm::normalize(glm::vec3(-0.62f, 0.45f, -0.64f));
    glm::vec3 color{1.0f, 0.74f, 0.47f};   ///< linear
    float intensity = 2.2f;
};

/// Hemisphere ambient: surfaces facing up get `sky`, facing down get `ground`.
struct HemisphereAmbient {
    glm::vec3 sky{0.26f, 0.34f, 0.52f};     ///< bluish: shadows read cool against the warm sun
    glm::vec3 ground{0.30f, 0.21f, 0.11f};  ///< warm bounce off the dry grass
};

/// Distance fog, smooth from `startMetres` to `endMetres`.
struct Fog {
    glm::vec3 color{0.80f, 0.62f, 0.42f};  ///< match Sky::horizon so the far land melts into the sky
    float startMetres = 45.0f;
    float endMetres = 480.0f;
    float maxOpacity = 0.92f;              ///< 0..1
    float sunGlow = 1.0f;                  ///< share of the sky's sun glow the fog picks up, 0..1
};

struct Sky {
    glm::vec3 zenith{0.07f, 0.17f, 0.45f};
    glm::vec3 middle{0.28f, 0.45f, 0.72f};     ///< the pale blue a little above the haze
    glm::vec3 horizon{0.80f, 0.62f, 0.42f};
    glm::vec3 ground{0.42f, 0.30f, 0.18f};     ///< below the horizon (seen only from high up)
    glm::vec3 sunGlow{1.0f, 0.55f, 0.22f};     ///< halo around the sun, added to sky and fog
    glm::vec3 sunDisc{6.0f, 4.6f, 3.0f};       ///< bright: the tone curve turns it warm white
    float sunDiscDegrees = 2.2f;               ///< angular diameter of the disc
};

struct ShadowSettings {
    bool enabled = true;
    /// Half size of the shadowed square around the view's focus. Texels are
    /// 2 × range / mapSize (12 cm by default): a close camera (the kill
    /// camera) gets crisper shadows from a smaller range at no cost.
    float rangeMetres = 60.0f;
    int mapSize = 1024;          ///< texels per side; 2048 costs about 4× the shadow raster time on llvmpipe
    /// Casters farther than this from the camera are left out of the map: their
    /// shadows are a few pixels on screen, their vertices a real cost (0 = all).
    float casterDistanceMetres = 30.0f;
    /// Pixels nearer than this get four filtered shadow taps (a soft edge);
    /// farther ones one, which looks the same there at a quarter of the cost.
    float softEdgeMetres = 10.0f;
};

struct FrameDesc {
    CameraView camera{};
    SunLight sun{};
    HemisphereAmbient ambient{};
    Fog fog{};
    Sky sky{};
    ShadowSettings shadow{};
    float timeSeconds = 0.0f;     ///< drives wind sway and water; pass real time so slow motion still breathes
    float exposure = 0.85f;       ///< multiplies the light before the tone curve
    bool drawSky = true;
    /// 3D view resolution / framebuffer resolution, 0.5..1: below 1 the world
    /// is drawn smaller and stretched onto the window, the UI stays sharp.
    float renderScale = 1.0f;
    /// The stretch takes each window pixel's nearest texel of the smaller
    /// view instead of blending four: harder, slightly stepped edges, and on
    /// a software rasteriser a fraction of the cost (its blend runs through
    /// the general texture path, about as dear as a lit layer of the world).
    bool nearestUpscale = false;
    glm::vec3 clearColor{0.0f};   ///< seen only without sky (display RGB)
};

}  // namespace sr::render
