// Renderer: start-up and shutdown: shader programs, buffers, the static
// geometry (sky grid, stream buffers, water disc, the built-in round), the UI
// atlas and fonts; the world's programs and shadow map a little later.
#include "platform/render/Renderer.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/Threads.h"
#include "platform/render/BulletModel.h"
#include "platform/render/GlCheck.h"
#include "platform/render/GlContext.h"
#include "platform/render/RendererImpl.h"
#include "platform/render/Shaders.h"
#include "platform/render/Sprites.h"

namespace sr::render {

namespace {

constexpr int kWaterSegments = 72;

/// The unit water disc (radius 1 in x/z): colour r is depth (1 centre → 0 rim), alpha the edge fade.
MeshData makeWaterDisc() {
    MeshData disc;
    const float radii[] = {0.0f, 0.55f, 0.93f, 1.0f};
    const float depth[] = {1.0f, 0.55f, 0.05f, 0.0f};
    const float opacity[] = {1.0f, 1.0f, 0.95f, 0.45f};
    auto point = [&](int ring, int i) {
        const float a = 6.2831853f * static_cast<float>(i % kWaterSegments) / static_cast<float>(kWaterSegments);
        return glm::vec3(std::cos(a) * radii[ring], 0.0f, std::sin(a) * radii[ring]);
    };
    auto vertex = [&](int ring, int i) {
        disc.positions.push_back(point(ring, i));
        disc.normals.emplace_back(0.0f, 1.0f, 0.0f);
        disc.colors.emplace_back(depth[ring], depth[ring], depth[ring], opacity[ring]);
        disc.indices.push_back(static_cast<std::uint32_t>(disc.indices.size()));
    };
    for (int ring = 0; ring < 3; ++ring) {
        for (int i = 0; i < kWaterSegments; ++i) {
            // Counter-clockwise seen from above (outward normal +Y): inner i, outer i+1, outer i.
            vertex(ring, i), vertex(ring + 1, i + 1), vertex(ring + 1, i);
            if (ring > 0) vertex(ring, i), vertex(ring, i + 1), vertex(ring + 1, i + 1);
        }
    }
    return disc;
}


}  // namespace

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() { shutdown(); }

bool Renderer::ready() const { return impl_->ready; }
bool Renderer::hasText() const { return impl_->fontsOpen; }

Status Renderer::Impl::buildUiProgram() {
    if (Status s = uiProgram.build("ui", context->shaderHeader(), {shaders::kUiVertex}, {shaders::kUiFragment}); !s)
        return s;
    uiProgram.use();
    glUniform1i(uiProgram.uniform("uAtlas"), kAtlasUnit);
    glUseProgram(0);
    return Status::success();
}

Status Renderer::Impl::buildWorldPrograms() {
    const char* header = context->shaderHeader();
    using namespace shaders;
    for (int posed = 0; posed < 2; ++posed) {
        const char* variant = posed ? kPosedDefine : "";
        for (int faceted = 0; faceted < 2; ++faceted) {
            const char* face = faceted ? kFacetedDefine : kBlendedDefine;
            ShaderProgram& program = meshProgram[posed][faceted];
            const char* name = posed ? (faceted ? "posed faceted mesh" : "posed mesh") : (faceted ? "faceted mesh" : "mesh");
            if (Status s = program.build(name, header, {variant, face, kInstanceChunk, kLightingChunk, kMeshVertex},
                                         {face, kMeshFragment});
                !s)
                return s;
            meshLight[posed][faceted].find(program);
            // Samplers never change units: set them once.
            program.use();
            glUniform1i(program.uniform("uShadowMap"), kShadowUnit);
        }
        for (int faceted = 0; faceted < 2 && !posed; ++faceted) {
            // The ground and the props where no shadow can fall (RendererGround.cpp).
            const char* face = faceted ? kFacetedDefine : kBlendedDefine;
            ShaderProgram& program = sunlitProgram[faceted];
            if (Status s = program.build(faceted ? "sunlit faceted mesh" : "sunlit mesh", header,
                                         {kSunlitDefine, face, kInstanceChunk, kLightingChunk, kMeshVertex},
                                         {kSunlitDefine, face, kMeshFragment});
                !s)
                return s;
            sunlitLight[faceted].find(program);
        }
        if (Status s = shadowProgram[posed].build(posed ? "posed shadow" : "shadow", header,
                                                  {variant, kInstanceChunk, kShadowVertex}, {kShadowFragment});
            !s)
            return s;
        if (posed) {
            for (const ShaderProgram* program : {&meshProgram[posed][0], &meshProgram[posed][1], &shadowProgram[posed]}) {
                const GLuint block = glGetUniformBlockIndex(program->id(), "PartMatrices");
                if (block == GL_INVALID_INDEX) return Status::failure("render: posed shaders lack their PartMatrices block");
                glUniformBlockBinding(program->id(), block, kPartMatricesBinding);
            }
        }
    }
    if (Status s = skyProgram.build("sky", header, {kLightingChunk, kSkyVertex}, {kLightingChunk, kSkyFragment}); !s) return s;
    if (Status s = sunDiscProgram.build("sun disc", header, {kLightingChunk, kSkyVertex}, {kSunDiscDefine, kLightingChunk, kSkyFragment});
        !s)
        return s;
    if (Status s = waterProgram.build("water", header, {kWaterVertex}, {kLightingChunk, kWaterFragment}); !s) return s;
    if (Status s = effectsProgram.build("effects", header, {kEffectsVertex}, {kLightingChunk, kEffectsFragment}); !s) return s;
    if (Status s = buildDecalProgram(header); !s) return s;
    if (Status s = stretchProgram.build("stretch", header, {kStretchVertex}, {kStretchFragment}); !s) return s;
    stretchProgram.use();
    glUniform1i(stretchProgram.uniform("uScene"), kSceneUnit);
    skyLight.find(skyProgram);
    sunDiscLight.find(sunDiscProgram);
    waterLight.find(waterProgram);
    effectsLight.find(effectsProgram);
    waterProgram.use();
    glUniform1i(waterProgram.uniform("uShadowMap"), kShadowUnit);
    glUseProgram(0);
    return Status::success();
}

bool Renderer::prepareWorld() {
    Impl& m = *impl_;
    if (m.worldReady) return true;
    if (!m.ready) return false;
    m.worldReady = true;  // tried once: a failure is logged, not retried every frame
    const Status built = m.buildWorldPrograms();
    // Every program there is has been built: Mesa's compiler keeps its
    // built-in functions (6 MB of them, made at the first compile even when
    // the programs come from its cache) until told it is no longer needed.
    glReleaseShaderCompiler();
    if (!built) {
        sr::Log::write(built.message + " (the world will not be drawn)");
        return false;
    }
    if (Status s = m.shadowMap.create(FrameDesc{}.shadow.mapSize); !s) sr::Log::write(s.message);
    return true;
}

void Renderer::Impl::createStaticGeometry() {
    glGenVertexArrays(1, &emptyVertexArray);

    // The sky's grid over the whole screen (NDC), then the sun's unit quad.
    constexpr int kColumns = 32, kRows = 18;
    std::vector<glm::vec2> grid;
    std::vector<std::uint32_t> indices;
    for (int y = 0; y <= kRows; ++y)
        for (int x = 0; x <= kColumns; ++x)
            grid.emplace_back(static_cast<float>(x) / kColumns * 2.0f - 1.0f, static_cast<float>(y) / kRows * 2.0f - 1.0f);
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) {
            const auto a = static_cast<std::uint32_t>(y * (kColumns + 1) + x), b = a + 1, c = a + kColumns + 1, d = c + 1;
            indices.insert(indices.end(), {a, b, d, a, d, c});
        }
    skyIndexCount = static_cast<GLsizei>(indices.size());
    const auto sun = static_cast<std::uint32_t>(grid.size());
    grid.insert(grid.end(), {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
    indices.insert(indices.end(), {sun, sun + 1, sun + 2, sun, sun + 2, sun + 3});
    sunIndexFirst = skyIndexCount;
    glGenVertexArrays(1, &skyVertexArray);
    glGenBuffers(1, &skyVertexBuffer);
    glGenBuffers(1, &skyIndexBuffer);
    glBindVertexArray(skyVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, skyVertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.size() * sizeof(glm::vec2)), grid.data(), GL_STATIC_DRAW);
    vertexAttribute(0, 2, GL_FLOAT, false, sizeof(glm::vec2), 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);

    effectsGeometry.create();
    vertexAttribute(0, 3, GL_FLOAT, false, sizeof(EffectVertex), offsetof(EffectVertex, position));
    vertexAttribute(1, 2, GL_FLOAT, false, sizeof(EffectVertex), offsetof(EffectVertex, uv));
    vertexAttribute(2, 4, GL_FLOAT, false, sizeof(EffectVertex), offsetof(EffectVertex, color));
    vertexAttribute(3, 2, GL_FLOAT, false, sizeof(EffectVertex), offsetof(EffectVertex, shape));

    createDecalGeometry();

    uiGeometry.create();
    vertexAttribute(0, 2, GL_FLOAT, false, sizeof(UiVertex), offsetof(UiVertex, pos));
    vertexAttribute(1, 2, GL_FLOAT, false, sizeof(UiVertex), offsetof(UiVertex, uv));
    vertexAttribute(2, 4, GL_UNSIGNED_BYTE, true, sizeof(UiVertex), offsetof(UiVertex, color));
    vertexAttribute(3, 2, GL_FLOAT, false, sizeof(UiVertex), offsetof(UiVertex, local));
    vertexAttribute(4, 4, GL_FLOAT, false, sizeof(UiVertex), offsetof(UiVertex, shape));
    vertexAttribute(5, 2, GL_FLOAT, false, sizeof(UiVertex), offsetof(UiVertex, mode));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void Renderer::prepare() {
    Impl& m = *impl_;
    if (m.ready || m.builtinSprites.valid()) return;
    m.builtinSprites = std::async(kWorkerLaunch, [] { return makeBuiltinSprites(); });
}

Status Renderer::init(GlContext& context) {
    Impl& m = *impl_;
    if (m.ready) return Status::success();
    if (!context.isOpen()) return Status::failure("render: init needs an open GL context");
    m.context = &context;
    glErrors("before renderer init");  // not ours: clear them

    // 1. The UI's program: a menu frame draws nothing else. The world's
    //    programs and shadow map (a dozen milliseconds of compiling and a
    //    4 MB depth map) wait for prepareWorld, after the first menu frame.
    if (Status s = m.buildUiProgram(); !s) {
        shutdown();
        return s;
    }
    // 2. Buffers and textures.
    glGenBuffers(1, &m.instanceBuffer);
    glGenBuffers(1, &m.chunkIndexBuffer);
    glGenBuffers(1, &m.partBuffer);
    glBindBuffer(GL_UNIFORM_BUFFER, m.partBuffer);
    glBufferData(GL_UNIFORM_BUFFER, shaders::kPartMatricesPerDraw * sizeof(glm::mat4), nullptr, GL_STREAM_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, kPartMatricesBinding, m.partBuffer);
    m.createStaticGeometry();
    // 3. UI: sprites into the atlas (its texture comes with the first UI pass), fonts.
    const std::vector<NamedSprite> sprites = m.builtinSprites.valid() ? m.builtinSprites.get() : makeBuiltinSprites();
    for (const NamedSprite& sprite : sprites) m.atlas.addSprite(sprite.name, sprite.image);
    if (Status s = m.fonts.open(); !s) sr::Log::write(s.message + " (text will not be drawn)");
    else m.fontsOpen = true;

    m.ready = true;
    m.bulletMesh = createModel(buildBulletModel());
    m.waterDisc = createMesh(makeWaterDisc(), "water disc");
    warmUpMenuFrame();
    if (int errors = glErrors("renderer init"); errors > 0) {
        shutdown();
        return Status::failure(fmt::format("render: {} GL error(s) during start-up (see log)", errors));
    }
    sr::Log::write(fmt::format("render: ready ({})", context.description()));
    return Status::success();
}

void Renderer::warmUpMenuFrame() {
    // A software driver (llvmpipe) compiles a program's code for each draw
    // state at its first draw and stores the atlas at its first upload:
    // tens of milliseconds, hundreds on a loaded machine, that the first menu
    // frame would otherwise pay on screen. One menu-like frame (no 3D, one UI
    // call with the atlas bound) is drawn and finished here instead; the
    // window's first real frame clears it before anything is shown.
    FrameDesc frame;
    frame.drawSky = false;
    frame.shadow.enabled = false;
    beginFrame(frame);
    ui().panel({{0.0f, 0.0f}, {8.0f, 8.0f}}, {.color = {0.0f, 0.0f, 0.0f, 0.0f}, .cornerRadius = 2.0f});
    ui().image({{0.0f, 0.0f}, {8.0f, 8.0f}}, {.sprite = "white", .color = {0.0f, 0.0f, 0.0f, 0.0f}});
    endFrame();
    glFinish();
}

void Renderer::shutdown() {
    Impl& m = *impl_;
    if (!m.context) return;
    m.fonts.close();
    m.fontsOpen = false;
    if (m.atlasTexture) glDeleteTextures(1, &m.atlasTexture);
    m.atlasTexture = 0;
    m.uiGeometry.destroy();
    m.effectsGeometry.destroy();
    m.destroyDecals();
    if (m.skyIndexBuffer) glDeleteBuffers(1, &m.skyIndexBuffer);
    if (m.skyVertexBuffer) glDeleteBuffers(1, &m.skyVertexBuffer);
    if (m.skyVertexArray) glDeleteVertexArrays(1, &m.skyVertexArray);
    if (m.emptyVertexArray) glDeleteVertexArrays(1, &m.emptyVertexArray);
    m.skyIndexBuffer = m.skyVertexBuffer = m.skyVertexArray = m.emptyVertexArray = 0;
    m.shadowMap.destroy();
    m.sceneTarget.destroy();
    m.meshes.forEach([](GpuMesh& mesh) { releaseMesh(mesh); });
    m.meshes.clear();  // every handle handed out turns Invalid
    if (m.partBuffer) glDeleteBuffers(1, &m.partBuffer);
    if (m.chunkIndexBuffer) glDeleteBuffers(1, &m.chunkIndexBuffer);
    if (m.instanceBuffer) glDeleteBuffers(1, &m.instanceBuffer);
    m.partBuffer = m.chunkIndexBuffer = m.instanceBuffer = 0;
    m.instanceCapacity = 0;
    m.uiProgram.destroy();
    m.effectsProgram.destroy();
    m.stretchProgram.destroy();
    m.waterProgram.destroy();
    m.sunlitProgram[0].destroy();
    m.sunlitProgram[1].destroy();
    m.skyProgram.destroy();
    m.sunDiscProgram.destroy();
    for (int posed = 1; posed >= 0; --posed) {
        m.shadowProgram[posed].destroy();
        m.meshProgram[posed][0].destroy();
        m.meshProgram[posed][1].destroy();
    }
    m.ready = false;
    m.worldReady = false;
    m.inFrame = false;
    m.context = nullptr;
}

}  // namespace sr::render
