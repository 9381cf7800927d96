#pragma once
// SceneRenderer: draws the engine's live scene and UI through the Renderer,
// once per frame, as the window Display's scene drawer.
//
// 3D: the view is the most recently activated live CameraLens (activating
// the kill camera switches to it; deactivating it returns to the one
// before). Every live ModelView (posed by its part objects), MeshView and
// InstancedView is drawn; views of one geometry become one instanced draw.
// MeshViews whose options say `staticBatch` are merged into one mesh per
// option set (the ground's tiles: one draw instead of one each). A live Light sets the sun; BulletStreak and BloodBurst add the kill shot's
// effects; DecalViews lay their marks on the ground (footprints, blood).
// With no live camera (the menus) only the UI is drawn.
//
// UI: every live widget in UiSystem::drawOrder(): Image (plain rounded
// panel or sprite, fill amount, shadow), Button (raised face with hover,
// pressed, disabled and focus looks), Text; masking ancestors clip. The
// touch controls (every OnScreenJoystick and what lies beneath it) are left
// out while input::TouchControls says they are off screen. Then,
// over everything, the ad banner and the full-screen ad overlay when their
// sources report them.
//
// The app wires it: `SceneRenderer::install()` once, then the sources
// (ad overlay, banner, content sprites) it has.

#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/render/FrameDesc.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprites.h"
#include "platform/scene_render/MeshCache.h"
#include "platform/scene_render/StaticBatch.h"

namespace sr {
class Engine;
class CameraLens;
class ModelView;
class SceneObject;
}  // namespace sr

namespace sr::render {

/// The full-screen ad on screen, as the overlay shows it.
struct AdOverlayState {
    std::string network;        ///< "primary", "secondary"
    std::string format;         ///< "interstitial", "rewarded", "appOpen"
    float secondsLeft = 0.0f;   ///< of the video; 0 once it may be closed as watched
    std::string title = "Ad \u2014 tap to close";  ///< the close hint: "click" on the desktop
};

struct SceneDrawStats {
    int models = 0, meshes = 0, instanced = 0, widgets = 0;
    bool camera = false;        ///< a live camera was found (3D drawn)
};

class SceneRenderer {
public:
    /// The one scene renderer, installed as the Display's scene drawer.
    static SceneRenderer& install();
    /// The one scene renderer, without touching the Display's drawer (which
    /// the app may have wrapped).
    static SceneRenderer& instance();

    /// One frame: beginFrame, the scene, the UI, the overlays, endFrame.
    void draw(Renderer& renderer, Engine& engine, glm::ivec2 framebuffer);

    // --- what the app hands in --------------------------------------------------
    /// The ad covering the game, if any (polled every frame).
    std::function<std::optional<AdOverlayState>()> adOverlay;
    /// The banner's network while a banner is shown (polled every frame).
    std::function<std::optional<std::string>()> banner;
    /// Sprites made by content (horse thumbnails, icons); registered with
    /// every renderer drawn to, after (and over) the built-in ones.
    void addSprites(std::vector<NamedSprite> sprites);
    /// Sprites that take long to make (pictures drawn in software): `make`
    /// runs once for each renderer, on a worker thread, when it is first drawn
    /// to, and its sprites go into that renderer's atlas (after `addSprites`')
    /// at the first frame after they are done; no copy of them is kept.
    /// A frame whose widgets show one of `names` before then waits for them,
    /// so no frame draws a missing picture; other frames never wait.
    void addSpritesMadeLater(std::vector<std::string> names, std::function<std::vector<NamedSprite>()> make);
    /// Fog, sky and default lighting; a live Light overrides the sun and ambient.
    FrameDesc atmosphere;

    const SceneDrawStats& lastStats() const { return stats_; }
    /// Geometries with a GPU copy (a spawned copy shares its template's).
    std::size_t uploadedMeshes() const { return cache_.size(); }
    /// Times the static MeshViews were merged afresh (once per scene in practice).
    int staticRebuilds() const { return staticBatches_.rebuilds(); }

private:
    CameraLens* activeCamera(Engine& engine);
    void drawWorld(Renderer& renderer, Engine& engine, const CameraLens& lens);
    /// This frame's opacity of every view that fades near the camera.
    void measureNearFades(Renderer& renderer, const std::vector<ModelView*>& views, const CameraLens& lens);
    /// The opacity of a view at `object`: its own fade's or that of the nearest fading view above it.
    float nearFadeOf(const SceneObject& object) const;
    void drawUi(Renderer& renderer);
    void drawOverlays(Renderer& renderer);
    void adopt(Renderer& renderer);
    /// Takes in the late sprites that are done, or that this frame shows.
    void collectLateSprites();

    struct LateSprites {
        std::vector<std::string> names;
        std::function<std::vector<NamedSprite>()> make;
        std::future<std::vector<NamedSprite>> made;  // valid once started
    };

    Renderer* renderer_ = nullptr;        // the one the cache and sprites belong to
    MeshCache cache_;
    StaticBatches staticBatches_;
    std::vector<NamedSprite> sprites_;
    std::size_t spritesRegistered_ = 0;
    std::vector<LateSprites> late_;
    std::vector<LateSprites> madeLate_;   // done for this renderer: made again for another
    std::vector<Ref<CameraLens>> cameraStack_;  // live lenses, most recently activated last
    std::vector<glm::mat4> scratch_;
    std::vector<glm::mat4> farCopies_;    // an instanced view's copies that draw its distant mesh
    std::vector<GroundDecal> decals_;     // this frame's marks on the ground (DecalView)
    std::vector<std::pair<const SceneObject*, float>> nearFades_;  // this frame's fading views below full opacity
    CameraView camera_;                   // this frame's
    std::uint64_t frames_ = 0;
    SceneDrawStats stats_;
};

}  // namespace sr::render
