#pragma once
// Renderer's private parts, shared by its source files: the GPU state of a
// renderer (programs, buffers, the shadow map, the UI atlas and fonts) and
// the frame being built. Internal to platform/render (it includes GL).

#include <algorithm>
#include <future>
#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/FontCache.h"
#include "platform/render/GpuMesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneTarget.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/ShadowCasterMask.h"
#include "platform/render/ShadowMap.h"
#include "platform/render/Sprites.h"
#include "platform/render/UiAtlas.h"

namespace sr::render {

inline constexpr GLuint kPartMatricesBinding = 0;
inline constexpr int kShadowUnit = 1;
inline constexpr int kAtlasUnit = 2;
inline constexpr int kSceneUnit = 3;

struct WaterDraw {
    MeshHandle mesh;
    glm::mat4 model;
    bool vertexColors;
    glm::vec3 deep, shallow;
};

/// Uniform locations of the shared lighting chunk.
struct LightingUniforms {
    int sunDir, sunColor, skyAmbient, groundAmbient, fogColor, fogParams, cameraPos, exposure, skyZenith, skyMiddle,
        skyHorizon, skyGround, sunGlow;
    void find(const ShaderProgram& p) {
        sunDir = p.uniform("uSunDir");
        sunColor = p.uniform("uSunColor");
        skyAmbient = p.uniform("uSkyAmbient");
        groundAmbient = p.uniform("uGroundAmbient");
        fogColor = p.uniform("uFogColor");
        fogParams = p.uniform("uFogParams");
        cameraPos = p.uniform("uCameraPos");
        exposure = p.uniform("uExposure");
        skyZenith = p.uniform("uSkyZenith");
        skyMiddle = p.uniform("uSkyMiddle");
        skyHorizon = p.uniform("uSkyHorizon");
        skyGround = p.uniform("uSkyGround");
        sunGlow = p.uniform("uSunGlow");
    }
    void set(const FrameDesc& f) const {
        const glm::vec3 sunDir = glm::normalize(f.sun.directionToSun);
        const glm::vec3 sunColor = f.sun.color * f.sun.intensity;
        const float fogSpan = std::max(f.fog.endMetres - f.fog.startMetres, 0.01f);
        glUniform3fv(this->sunDir, 1, glm::value_ptr(sunDir));
        glUniform3fv(this->sunColor, 1, glm::value_ptr(sunColor));
        glUniform3fv(skyAmbient, 1, glm::value_ptr(f.ambient.sky));
        glUniform3fv(groundAmbient, 1, glm::value_ptr(f.ambient.ground));
        glUniform3fv(fogColor, 1, glm::value_ptr(f.fog.color));
        glUniform4f(fogParams, f.fog.startMetres, 1.0f / fogSpan, std::clamp(f.fog.maxOpacity, 0.0f, 1.0f),
                    std::clamp(f.fog.sunGlow, 0.0f, 1.0f));
        glUniform3fv(cameraPos, 1, glm::value_ptr(f.camera.position));
        glUniform1f(exposure, f.exposure);
        glUniform3fv(skyZenith, 1, glm::value_ptr(f.sky.zenith));
        glUniform3fv(skyMiddle, 1, glm::value_ptr(f.sky.middle));
        glUniform3fv(skyHorizon, 1, glm::value_ptr(f.sky.horizon));
        glUniform3fv(skyGround, 1, glm::value_ptr(f.sky.ground));
        glUniform3fv(sunGlow, 1, glm::value_ptr(f.sky.sunGlow));
    }
};

/// A vertex array over a growable stream buffer (UI, effects).
struct StreamGeometry {
    GLuint vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
    /// Makes the arrays and leaves them bound, for the caller's attribute layout.
    void create() {
        glGenVertexArrays(1, &vertexArray);
        glGenBuffers(1, &vertexBuffer);
        glGenBuffers(1, &indexBuffer);
        glBindVertexArray(vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    }
    void destroy() {
        if (indexBuffer) glDeleteBuffers(1, &indexBuffer);
        if (vertexBuffer) glDeleteBuffers(1, &vertexBuffer);
        if (vertexArray) glDeleteVertexArrays(1, &vertexArray);
        *this = StreamGeometry{};
    }
    template <class V>
    void upload(const std::vector<V>& vertices, const std::vector<std::uint32_t>& indices) {
        glBindVertexArray(vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(V)), vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                     GL_STREAM_DRAW);
    }
};

struct Renderer::Impl {
    GlContext* context = nullptr;
    bool ready = false;

    ResourcePool<GpuMesh, MeshTag> meshes;
    DrawBatcher batcher;
    std::vector<GpuInstance> instances;
    std::vector<DrawRange> shadowRanges, mainRanges;
    std::vector<DrawRange> fadedRanges;       // main-pass groups drawn see-through (opacity < 1), after the effects

    // Rigid and posed variants of the mesh and shadow programs, the mesh's
    // also blended and faceted ([posed][faceted]; see Shaders.h).
    ShaderProgram meshProgram[2][2], shadowProgram[2], skyProgram, sunDiscProgram, waterProgram, effectsProgram, stretchProgram,
        uiProgram;
    ShaderProgram sunlitProgram[2];           // rigid meshes without the shadow map ([faceted])
    LightingUniforms meshLight[2][2]{}, sunlitLight[2]{}, skyLight{}, sunDiscLight{}, waterLight{}, effectsLight{};

    GLuint instanceBuffer = 0;
    std::size_t instanceCapacity = 0;
    GLuint chunkIndexBuffer = 0;              // visible chunks of a big mesh, rebuilt per draw
    std::vector<std::uint32_t> visibleIndices;
    Frustum viewFrustum{}, lightFrustum{};
    GLuint partBuffer = 0;                    // the posed draws' part matrices (uniform block)
    std::vector<std::int32_t> posedSource;    // per instance entry: its first part's slot in the batcher's palette
    std::vector<glm::mat4> partBlock;         // scratch: one draw's part matrices
    ShadowMap shadowMap;
    ShadowCasterMask casterMask;              // where this frame's casters can shade (RendererPasses.cpp)
    std::vector<glm::vec4> casterSpheres;     // this frame's casters, whole copies (xyz centre, w radius), world metres
    std::vector<GpuInstance> sunlitCopies;    // scratch: a prop group's copies no caster reaches (splitSunlitCopies)
    float casterMarginMetres = 0.0f;          // how far past a caster's edge a tap may read its texels
    glm::ivec4 groundShadeRect{0};            // last ground draw's shadowed part (x, y, width, height; pixels)
    glm::vec3 lightAxisX{1.0f, 0.0f, 0.0f}, lightAxisY{0.0f, 1.0f, 0.0f};  // the sun's map's axes in the world
    SceneTarget sceneTarget;                  // the 3D view below full resolution (renderScale < 1)
    GLuint emptyVertexArray = 0;
    GLuint skyVertexArray = 0, skyVertexBuffer = 0, skyIndexBuffer = 0;
    GLsizei skyIndexCount = 0, sunIndexFirst = 0;
    MeshHandle waterDisc;
    StreamGeometry effectsGeometry, uiGeometry;
    ShaderProgram decalProgram;               // RendererDecals.cpp
    StreamGeometry decalGeometry;
    GroundDecalBuilder decals;
    GLuint atlasTexture = 0;
    std::uint64_t atlasTextureGeneration = 0;  // the atlas size it was made at (UiAtlas::sizeGeneration)
    glm::ivec2 atlasTextureSize{0};            // its texels

    UiAtlas atlas;
    std::future<std::vector<NamedSprite>> builtinSprites;  ///< from `prepare`, taken by `init`
    FontCache fonts;
    bool fontsOpen = false;
    UiDrawList uiList{atlas, fonts};
    EffectsBuilder effects;
    std::vector<WaterDraw> waters;

    MeshHandle bulletMesh;
    FrameDesc frame;
    bool inFrame = false;
    FrameStats stats;
    int framesSinceErrorCheck = 0;
    glm::ivec2 size{0};
    glm::mat4 viewProjection{1.0f};

    bool worldReady = false;                  // the world's programs and shadow map are built (prepareWorld)

    Status buildUiProgram();
    Status buildWorldPrograms();
    void createStaticGeometry();
    /// Splits posed ranges to fit the part-matrix block and makes their bases local to each draw.
    void preparePosedRanges(std::vector<DrawRange>& ranges);
    /// Uploads the part matrices of one posed range.
    void uploadPartMatrices(const DrawRange& range, std::size_t parts);
    void uploadInstances();
    /// Draws the ranges whose group is posed (or not), and in the main pass
    /// faceted (or not) and chunked (or not).
    void drawGroups(const std::vector<DrawRange>& ranges, const ShaderProgram& program, bool posed, bool shadowPass,
                    bool faceted = false, bool chunked = false, bool sunlit = false);
    /// Draws only the chunks of a big mesh that `frustum` sees; false when none is seen.
    bool drawVisibleChunks(const GpuMesh& gpu, const GpuInstance& instance, const DrawOptions& options, bool shadowPass);
    /// Lists in `visibleIndices` the chunks of a big mesh that `frustum` sees
    /// (only those a caster's shadow may reach when `shadedOnly`); widens
    /// `heightRange` (world y, low and high) by each one listed.
    void pickVisibleChunks(const GpuMesh& gpu, const GpuInstance& instance, const DrawOptions& options, bool shadowPass,
                           bool shadedOnly, glm::vec2& heightRange);
    /// Draws the listed chunks (one copy); false when the list is empty.
    /// `countTriangles` false: a second call over triangles counted already.
    bool drawPickedChunks(const GpuMesh& gpu, bool shadowPass, bool countTriangles = true);
    // RendererGround.cpp: the ground in two parts, shadowed where a caster's
    // shadow can fall on screen and sunlit everywhere else.
    void drawGround(const glm::mat4& viewProjection, const glm::mat4& shadowMatrix, bool shadows);
    bool chunkMayBeShaded(const glm::vec3& centre, float radius) const;
    /// The screen rectangle (pixels) holding every ground point between the
    /// heights that a caster's shadow may reach; empty when none can.
    glm::ivec4 shadedGroundRect(const glm::vec2& heightRange) const;
    /// Marks where the shadow pass's casters fall on the map, from their
    /// parts' bounding spheres (before the posed ranges are made local).
    void markShadowCasters(const glm::mat4& shadowMatrix);
    void shadowPass(const glm::mat4& lightViewProjection);
    void mainPass(const glm::mat4& view, const glm::mat4& projection, const glm::mat4& shadowMatrix, bool shadows);
    /// Binds the mesh program of one variant with this frame's camera, light and shadow uniforms.
    const ShaderProgram& useMeshProgram(int posed, int faceted, const glm::mat4& viewProjection,
                                        const glm::mat4& shadowMatrix, bool shadows);
    /// The rigid mesh program for where no shadow falls.
    const ShaderProgram& useSunlitProgram(int faceted, const glm::mat4& viewProjection);
    /// Splits the main ranges of rigid faceted groups into the copies a
    /// caster's shadow may reach and the rest, drawn sunlit.
    void splitSunlitCopies(bool shadows);
    /// Moves the main ranges of see-through groups into `fadedRanges`.
    void takeFadedRanges();
    /// The see-through groups over the finished view: each lays down its
    /// depth first, then blends in only its nearest surface.
    void fadedPass(const glm::mat4& shadowMatrix, bool shadows);
    void skyPass(const glm::mat4& view, const glm::mat4& projection);
    void waterPass(const glm::mat4& shadowMatrix, bool shadows);
    void effectsPass();
    // RendererDecals.cpp: the ground decals' program, stream and pass.
    Status buildDecalProgram(const char* header);
    void createDecalGeometry();
    void destroyDecals();
    void decalPass();
    /// Draws the scaled view's colour over the whole window (framebuffer 0).
    void stretchPass();
    void uploadAtlas();  // creates the texture on first use, then sends the pending blocks
    void uiPass();
    /// The mesh a draw names, or null when no frame is open or it cannot be
    /// drawn (`drawable` false: nothing to draw); the latter counts as skipped.
    const GpuMesh* drawable(MeshHandle mesh, bool anythingToDraw = true) {
        if (!inFrame) return nullptr;
        const GpuMesh* gpu = meshes.get(mesh);
        if (gpu && anythingToDraw) return gpu;
        ++stats.skippedDraws;
        return nullptr;
    }
    void countDraw(long long triangles = 0) {
        ++stats.drawCalls;
        stats.triangles += triangles;
    }
};

}  // namespace sr::render
