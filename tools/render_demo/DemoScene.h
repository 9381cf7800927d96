#pragma once
// DemoScene: a small savanna to look at the renderer with: rolling terrain
// with a water hole, acacias, rocks, a field of wind-blown grass, an
// antelope, optional kill-shot effects and a sample of every UI primitive.
// Used by render_demo, the render smoke tests and the frame-time benchmark;
// the game's own art lives in src/content.

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/BloodSpray.h"
#include "platform/render/Renderer.h"

namespace sr::render::demo {

struct DemoOptions {
    float timeSeconds = 3.0f;
    bool ui = true;            ///< HUD, panels, buttons, text
    bool killShot = false;     ///< bullet streak + blood spray, kill-camera framing
    bool adOverlay = false;    ///< the full-screen ad on top
    bool banner = false;       ///< the 300×250 banner
    bool shadows = true;
    bool grass = true;
    float renderScale = 1.0f;  ///< the 3D view's resolution / the window's (the UI stays full)
    bool nearestUpscale = false;  ///< that view stretched by its nearest texel (Low)
};

/// Where the UI sample puts things (canvas units), for pixel probes.
struct DemoLayout {
    static constexpr glm::vec2 kTitleMin{60.0f, 880.0f};
    static constexpr glm::vec2 kTitleMax{760.0f, 1020.0f};
    static constexpr glm::vec4 kTitleColor{0.16f, 0.11f, 0.07f, 0.88f};  ///< the title panel's fill
    static constexpr glm::vec2 kLoadingMin{560.0f, 70.0f};
    static constexpr glm::vec2 kLoadingMax{1360.0f, 110.0f};
    static constexpr float kLoadingFill = 0.65f;
    static constexpr glm::vec4 kLoadingColor{0.98f, 0.72f, 0.20f, 1.0f};
};

class DemoScene {
public:
    /// Uploads the meshes; false if any upload failed.
    bool build(Renderer& renderer);
    /// Draws one frame (beginFrame … endFrame) and returns its stats.
    const FrameStats& draw(Renderer& renderer, const DemoOptions& options);
    FrameDesc frameDesc(const DemoOptions& options) const;

    /// Terrain height at (x, z), metres.
    static float heightAt(float x, float z);

    int grassCount() const { return static_cast<int>(grass_.size()); }

private:
    void drawUi(Renderer& renderer);

    MeshHandle terrain_, acacia_, acaciaSmall_, rock_, grassClump_, antelope_;
    std::vector<glm::mat4> acacias_, smallAcacias_, rocks_, grass_;
    glm::mat4 antelopeAt_{1.0f};
    BloodSpray spray_;
};

}  // namespace sr::render::demo
