#pragma once
// Renderer: Savanna Rider's 3D and UI drawing on OpenGL ES 3.0 / GL 3.3 core.
//
// The look: flat-shaded low-poly meshes coloured per vertex, one golden-hour
// sun with a soft shadow map, hemisphere ambient, distance fog that melts
// into a gradient sky with a sun disc, a rippling water hole, blood and the
// slow-motion bullet's streak, then the UI on top (rounded panels with soft
// shadows, sprites, TTF text, buttons, reticle, ad overlay and banner).
//
// Use, once per frame, on the thread that owns the GL context:
//     renderer.beginFrame({.camera = camera});
//     renderer.drawMesh(terrain, glm::mat4(1));
//     renderer.drawInstanced(grass, grassMatrices, glm::vec4(1), {.castShadow = false, .windSway = 0.06f});
//     renderer.ui().text("Hunt!", rect, style);
//     renderer.endFrame();          // renders; the back buffer holds the frame...
//     renderer.screenshot("a.png"); // ...valid from here until context.swap()
//     context.swap();
//
// Draw calls: one per distinct (mesh, options) in each of the shadow and main
// passes, however many copies are drawn, plus sky, water, effects and one per
// UI layer (see FrameStats). A hunt frame stays well within 60.
//
// Resources are generation-checked handles; a failed upload is a handle in
// state Failed that draws nothing. All calls are no-ops before init().
//
// Index: [SECTION] resources (RendererResources.cpp), [SECTION] frame
// (RendererFrame.cpp, its passes in RendererPasses.cpp), [SECTION] read-back
// (RendererReadback.cpp); start-up and shutdown in Renderer.cpp.

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/render/DrawBatcher.h"
#include "platform/render/Effects.h"
#include "platform/render/GroundDecals.h"
#include "platform/render/FrameDesc.h"
#include "platform/render/Handle.h"
#include "platform/render/Image.h"
#include "platform/render/MeshData.h"
#include "platform/render/NonCopyable.h"
#include "platform/render/Status.h"
#include "platform/render/UiDrawList.h"

namespace sr::render {

class GlContext;

/// A water surface: a flat disc at `centre.y`.
struct WaterDesc {
    glm::vec3 centre{0.0f};                    ///< metres; y is the surface height
    float radiusMetres = 10.0f;
    glm::vec3 deepColor{0.035f, 0.10f, 0.11f};    ///< linear
    glm::vec3 shallowColor{0.16f, 0.22f, 0.14f};  ///< toward the shore
};

/// A mesh's bounding sphere, metres in its model space.
struct MeshBounds {
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
};

struct FrameStats {
    int drawCalls = 0;         ///< every glDraw* of the frame, all passes
    int shadowDrawCalls = 0;
    int meshDrawCalls = 0;     ///< main-pass mesh groups
    int uiDrawCalls = 0;
    int instancesDrawn = 0;    ///< main pass
    int instancesCulled = 0;   ///< main pass, outside the view
    int chunksCulled = 0;      ///< pieces of big meshes (the terrain) left out, both passes
    long long triangles = 0;   ///< main-pass mesh triangles
    int skippedDraws = 0;      ///< draws of null, stale or failed handles
    int droppedInstances = 0;  ///< past the palette's capacity
    int glErrors = 0;          ///< GL errors raised during the frame
    glm::ivec2 viewSize{0};    ///< pixels the 3D view was drawn at (below the framebuffer's when scaled)
};

class Renderer : NonCopyable {
public:
    Renderer();
    ~Renderer();

    /// Starts drawing the built-in sprites on a worker thread, so `init`
    /// finds them made while the window and its context were opening. Optional.
    void prepare();
    /// Builds what a menu frame needs on `context` (which must be open and
    /// current, and outlive the renderer's use): the UI's program, buffers,
    /// sprites and fonts. Fails with the first problem.
    Status init(GlContext& context);
    /// Builds what only a world (3D) frame uses: the mesh, shadow, sky,
    /// water and effects programs and the shadow map. The window calls it
    /// once its first menu frame is shown; the first frame with a world
    /// builds it if nobody did. false (logged) when a program fails.
    bool prepareWorld();
    /// Frees every GPU resource, in reverse order of creation. Idempotent.
    void shutdown();
    bool ready() const;
    /// "text" works only when the fonts opened; false leaves text undrawn (logged).
    bool hasText() const;

    // [SECTION] resources
    /// Uploads one mesh (a model of one part).
    MeshHandle createMesh(const MeshData& mesh, std::string_view name = {});
    /// Uploads a whole model into one vertex array; parts are posed with drawModel.
    MeshHandle createModel(const Model& model);
    void destroyMesh(MeshHandle mesh);
    ResourceState meshState(MeshHandle mesh) const;
    /// Why a Failed mesh failed (empty otherwise).
    std::string meshError(MeshHandle mesh) const;
    /// Number of parts of a valid mesh (0 otherwise).
    int meshPartCount(MeshHandle mesh) const;
    /// The bind pose's bounding sphere in model space (radius 0 for an invalid mesh).
    MeshBounds meshBounds(MeshHandle mesh) const;
    /// Adds or replaces a UI sprite (display RGBA). Call between frames.
    bool registerSprite(std::string_view name, const Rgba8Image& image);

    // [SECTION] frame
    void beginFrame(const FrameDesc& frame);
    /// A copy of `mesh` in its bind pose.
    void drawMesh(MeshHandle mesh, const glm::mat4& model, const glm::vec4& tint = glm::vec4(1.0f),
                  const DrawOptions& options = {});
    /// A posed copy: one world matrix per part (missing parts follow the bind pose).
    void drawModel(MeshHandle mesh, std::span<const glm::mat4> partWorld, const glm::vec4& tint = glm::vec4(1.0f),
                   const DrawOptions& options = {});
    /// Many copies, one matrix each (grass, acacias, rocks).
    void drawInstanced(MeshHandle mesh, std::span<const glm::mat4> models, const glm::vec4& tint = glm::vec4(1.0f),
                       const DrawOptions& options = {});
    void drawWater(const WaterDesc& water);
    /// Any mesh drawn as water (ripples, sky reflection, sun glint): its vertex
    /// colours are the water's body colour, their alpha its opacity.
    void drawWaterMesh(MeshHandle mesh, const glm::mat4& model);
    void drawParticles(std::span<const Particle> particles);
    void drawStreak(const Streak& streak);
    void drawBullet(const BulletDesc& bullet);
    /// Marks on the ground (footprints, blood), one multiplied call after the opaque world (GroundDecals.h).
    void drawGroundDecals(std::span<const GroundDecal> decals);
    /// The frame's UI, drawn over the 3D view in call order.
    UiDrawList& ui();
    /// Renders the frame into the back buffer; returns its statistics.
    const FrameStats& endFrame();
    bool inFrame() const;

    // [SECTION] read-back (valid after endFrame, until the buffers are swapped)
    Rgba8Image readPixels() const;
    /// Writes the last frame as a PNG.
    Status screenshot(const std::string& path) const;

    const FrameStats& stats() const;
    glm::ivec2 framebufferSize() const;
    /// The camera matrices of the current frame (for picking and screen projection).
    glm::mat4 viewProjection() const;

private:
    /// Draws and finishes one menu-like frame so its first-use costs are paid at start-up.
    void warmUpMenuFrame();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sr::render
