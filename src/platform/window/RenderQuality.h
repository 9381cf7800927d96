#pragma once
// RenderQuality: the graphics preset as the scene drawer applies it. The
// options set it (low / medium / high); the drawer that turns the engine's
// scenes into renderer calls reads it every frame. "high" is the game as it
// was tuned: 1024-texel shadows, every grass clump, full resolution.

namespace sr::window {

struct RenderQuality {
    int shadowMapSize = 1024;   ///< texels per side of the sun's shadow map
    float grassDensity = 1.0f;  ///< share of the scattered grass clumps drawn, 0..1
    float renderScale = 1.0f;   ///< 3D view resolution / window resolution, 0.5..1 (the UI stays sharp)
    float shadowSoftEdgeMetres = 10.0f;  ///< four shadow taps nearer than this, one beyond (0: one everywhere)
    bool nearestUpscale = false;  ///< a reduced view stretched with its nearest texel, not a blend (cheaper, harder edges)

    bool operator==(const RenderQuality&) const = default;
};

/// The quality the next frames are drawn at.
const RenderQuality& renderQuality();
void setRenderQuality(const RenderQuality& quality);

}  // namespace sr::window
