#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"
#include "platform/render/GlCheck.h"
#include "platform/render/GlContext.h"
#include "platform/render/GpuMesh.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/Shaders.h"
#include "platform/render/ShadowMap.h"
#include "platform/render/Sprites.h"

namespace sr::render {

namespace {

constexpr GLuint kPartMatricesBinding = 0;
constexpr int kShadowUnit = 1;
constexpr int kAtlasUnit = 2;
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
    void create() {
        glGenVertexArrays(1, &vertexArray);
        glGenBuffers(1, &vertexBuffer);
        glGenBuffers(1, &indexBuffer);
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

void floatAttribute(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, type, normalized, stride, reinterpret_cast<const void*>(offset));
}

/// The slow-motion round: a brass body with a copper nose, 3 cm long, +Z forward.
Model makeBulletModel() {
    MeshData mesh;
    const int sides = 10;
    const float radius = 0.0039f, body = 0.020f, nose = 0.012f;
    const glm::vec4 brass{0.70f, 0.45f, 0.12f, 1.0f}, copper{0.62f, 0.22f, 0.08f, 1.0f};
    auto ringPoint = [&](int i, float z, float r) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
        return glm::vec3(std::cos(a) * r, std::sin(a) * r, z);
    };
    const float length = body + nose;
    auto triangle = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color) {
        // Outward normal = (c - a) × (b - a), i.e. counter-clockwise seen from
        // outside: wind each face away from the axis point beside it.
        const glm::vec3 centre = (a + b + c) / 3.0f;
        const glm::vec3 inside{0.0f, 0.0f, std::clamp(centre.z, 0.003f, length - 0.003f)};
        glm::vec3 n = glm::cross(c - a, b - a);
        if (glm::dot(n, centre - inside) < 0.0f) {
            std::swap(b, c);
            n = -n;
        }
        n = glm::normalize(n);
        const auto first = static_cast<std::uint32_t>(mesh.positions.size());
        for (const glm::vec3& p : {a, b, c}) {
            mesh.positions.push_back(p);
            mesh.normals.push_back(n);
            mesh.colors.push_back(color);
        }
        mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2});
    };
    const glm::vec3 tip{0, 0, length}, back{0, 0, 0};
    for (int i = 0; i < sides; ++i) {
        const glm::vec3 a0 = ringPoint(i, 0.0f, radius), a1 = ringPoint(i + 1, 0.0f, radius);
        const glm::vec3 b0 = ringPoint(i, body, radius), b1 = ringPoint(i + 1, body, radius);
        triangle(a0, b0, b1, brass);
        triangle(a0, b1, a1, brass);
        triangle(b0, tip, b1, copper);
        triangle(back, a0, a1, brass);
    }
    Model model;
    model.name = "bullet";
    model.parts.push_back({"bullet", -1, glm::vec3(0.0f), std::move(mesh)});
    return model;
}

}  // namespace

struct Renderer::Impl {
    GlContext* context = nullptr;
    bool ready = false;

    HandlePool<GpuMesh, MeshTag> meshes;
    DrawBatcher batcher;
    std::vector<GpuInstance> instances;
    std::vector<DrawRange> shadowRanges, mainRanges;

    // Rigid and posed variants of the mesh and shadow programs (see Shaders.h).
    ShaderProgram meshProgram[2], shadowProgram[2], skyProgram, waterProgram, effectsProgram, uiProgram;
    LightingUniforms meshLight[2]{}, skyLight{}, waterLight{}, effectsLight{};

    GLuint instanceBuffer = 0;
    std::size_t instanceCapacity = 0;
    GLuint chunkIndexBuffer = 0;              // visible chunks of a big mesh, rebuilt per draw
    std::vector<std::uint32_t> visibleIndices;
    Frustum viewFrustum{}, lightFrustum{};
    GLuint partBuffer = 0;                    // the posed draws' part matrices (uniform block)
    std::vector<std::int32_t> posedSource;    // per instance entry: its first part's slot in the batcher's palette
    std::vector<glm::mat4> partBlock;         // scratch: one draw's part matrices
    ShadowMap shadowMap;
    GLuint emptyVertexArray = 0;
    GLuint skyVertexArray = 0, skyVertexBuffer = 0, skyIndexBuffer = 0;
    GLsizei skyIndexCount = 0, sunIndexFirst = 0;
    MeshHandle waterDisc;
    StreamGeometry effectsGeometry, uiGeometry;
    GLuint atlasTexture = 0;

    UiAtlas atlas;
    FontCache fonts;
    bool fontsOpen = false;
    UiDrawList uiList{atlas, fonts};
    EffectsBuilder effects;
    std::vector<WaterDraw> waters;

    MeshHandle bulletMesh;
    FrameDesc frame;
    bool inFrame = false;
    FrameStats stats;
    glm::ivec2 size{0};
    glm::mat4 viewProjection{1.0f};

    Status buildPrograms();
    void createStaticGeometry();
    /// Splits posed ranges to fit the part-matrix block and makes their bases local to each draw.
    void preparePosedRanges(std::vector<DrawRange>& ranges);
    /// Uploads the part matrices of one posed range.
    void uploadPartMatrices(const DrawRange& range, std::size_t parts);
    void uploadInstances();
    /// Draws the ranges whose group is posed (or not) and chunked (or not).
    void drawGroups(const std::vector<DrawRange>& ranges, const ShaderProgram& program, bool posed, bool shadowPass,
                    bool chunked = false);
    /// Draws only the chunks of a big mesh that `frustum` sees; false when none is seen.
    bool drawVisibleChunks(const GpuMesh& gpu, const GpuInstance& instance, const DrawOptions& options, bool shadowPass);
    void shadowPass(const glm::mat4& lightViewProjection);
    void mainPass(const glm::mat4& view, const glm::mat4& projection, const glm::mat4& shadowMatrix, bool shadows);
    void skyPass(const glm::mat4& view, const glm::mat4& projection);
    void waterPass(const glm::mat4& shadowMatrix, bool shadows);
    void effectsPass();
    void uiPass();
    void countDraw(long long triangles = 0) {
        ++stats.drawCalls;
        stats.triangles += triangles;
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() { shutdown(); }

bool Renderer::ready() const { return impl_->ready; }
bool Renderer::hasText() const { return impl_->fontsOpen; }

Status Renderer::Impl::buildPrograms() {
    const char* header = context->shaderHeader();
    using namespace shaders;
    for (int posed = 0; posed < 2; ++posed) {
        const char* variant = posed ? kPosedDefine : "";
        if (Status s = meshProgram[posed].build(posed ? "posed mesh" : "mesh", header,
                                                {variant, kInstanceChunk, kLightingChunk, kMeshVertex}, {kMeshFragment});
            !s)
            return s;
        if (Status s = shadowProgram[posed].build(posed ? "posed shadow" : "shadow", header,
                                                  {variant, kInstanceChunk, kShadowVertex}, {kShadowFragment});
            !s)
            return s;
        meshLight[posed].find(meshProgram[posed]);
        // Samplers never change units: set them once.
        meshProgram[posed].use();
        glUniform1i(meshProgram[posed].uniform("uShadowMap"), kShadowUnit);
        if (posed) {
            for (const ShaderProgram* program : {&meshProgram[posed], &shadowProgram[posed]}) {
                const GLuint block = glGetUniformBlockIndex(program->id(), "PartMatrices");
                if (block == GL_INVALID_INDEX) return Status::failure("render: posed shaders lack their PartMatrices block");
                glUniformBlockBinding(program->id(), block, kPartMatricesBinding);
            }
        }
    }
    if (Status s = skyProgram.build("sky", header, {kLightingChunk, kSkyVertex}, {kLightingChunk, kSkyFragment}); !s) return s;
    if (Status s = waterProgram.build("water", header, {kWaterVertex}, {kLightingChunk, kWaterFragment}); !s) return s;
    if (Status s = effectsProgram.build("effects", header, {kEffectsVertex}, {kLightingChunk, kEffectsFragment}); !s) return s;
    if (Status s = uiProgram.build("ui", header, {kUiVertex}, {kUiFragment}); !s) return s;
    skyLight.find(skyProgram);
    waterLight.find(waterProgram);
    effectsLight.find(effectsProgram);
    waterProgram.use();
    glUniform1i(waterProgram.uniform("uShadowMap"), kShadowUnit);
    uiProgram.use();
    glUniform1i(uiProgram.uniform("uAtlas"), kAtlasUnit);
    glUseProgram(0);
    return Status::success();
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
    floatAttribute(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);

    effectsGeometry.create();
    glBindVertexArray(effectsGeometry.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, effectsGeometry.vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, effectsGeometry.indexBuffer);
    floatAttribute(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), offsetof(EffectVertex, position));
    floatAttribute(1, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), offsetof(EffectVertex, uv));
    floatAttribute(2, 4, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), offsetof(EffectVertex, color));
    floatAttribute(3, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), offsetof(EffectVertex, shape));

    uiGeometry.create();
    glBindVertexArray(uiGeometry.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, uiGeometry.vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiGeometry.indexBuffer);
    floatAttribute(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), offsetof(UiVertex, pos));
    floatAttribute(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), offsetof(UiVertex, uv));
    floatAttribute(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), offsetof(UiVertex, color));
    floatAttribute(3, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), offsetof(UiVertex, local));
    floatAttribute(4, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), offsetof(UiVertex, shape));
    floatAttribute(5, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), offsetof(UiVertex, mode));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

Status Renderer::init(GlContext& context) {
    Impl& m = *impl_;
    if (m.ready) return Status::success();
    if (!context.isOpen()) return Status::failure("render: init needs an open GL context");
    m.context = &context;
    glErrors("before renderer init");  // not ours: clear them

    // 1. Programs.
    if (Status s = m.buildPrograms(); !s) {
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
    if (Status s = m.shadowMap.create(m.frame.shadow.mapSize); !s) {
        shutdown();
        return s;
    }
    // 3. UI: sprites into the atlas, fonts.
    for (const NamedSprite& sprite : makeBuiltinSprites()) m.atlas.addSprite(sprite.name, sprite.image);
    glGenTextures(1, &m.atlasTexture);
    glActiveTexture(GL_TEXTURE0 + kAtlasUnit);
    glBindTexture(GL_TEXTURE_2D, m.atlasTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, UiAtlas::kSize, UiAtlas::kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glActiveTexture(GL_TEXTURE0);
    if (Status s = m.fonts.open(); !s) sr::Log::write(s.message + " (text will not be drawn)");
    else m.fontsOpen = true;

    m.ready = true;
    m.bulletMesh = createModel(makeBulletModel());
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
    if (m.skyIndexBuffer) glDeleteBuffers(1, &m.skyIndexBuffer);
    if (m.skyVertexBuffer) glDeleteBuffers(1, &m.skyVertexBuffer);
    if (m.skyVertexArray) glDeleteVertexArrays(1, &m.skyVertexArray);
    if (m.emptyVertexArray) glDeleteVertexArrays(1, &m.emptyVertexArray);
    m.skyIndexBuffer = m.skyVertexBuffer = m.skyVertexArray = m.emptyVertexArray = 0;
    m.shadowMap.destroy();
    m.meshes.forEach([](GpuMesh& mesh) { releaseMesh(mesh); });
    m.meshes.clear();  // every handle handed out turns Invalid
    if (m.partBuffer) glDeleteBuffers(1, &m.partBuffer);
    if (m.chunkIndexBuffer) glDeleteBuffers(1, &m.chunkIndexBuffer);
    if (m.instanceBuffer) glDeleteBuffers(1, &m.instanceBuffer);
    m.partBuffer = m.chunkIndexBuffer = m.instanceBuffer = 0;
    m.instanceCapacity = 0;
    m.uiProgram.destroy();
    m.effectsProgram.destroy();
    m.waterProgram.destroy();
    m.skyProgram.destroy();
    for (int posed = 1; posed >= 0; --posed) {
        m.shadowProgram[posed].destroy();
        m.meshProgram[posed].destroy();
    }
    m.ready = false;
    m.inFrame = false;
    m.context = nullptr;
}

// [SECTION] resources

MeshHandle Renderer::createMesh(const MeshData& mesh, std::string_view name) {
    Model model;
    model.name = std::string(name);
    model.parts.push_back({model.name, -1, glm::vec3(0.0f), mesh});
    return createModel(model);
}

MeshHandle Renderer::createModel(const Model& model) {
    Impl& m = *impl_;
    MeshHandle handle = m.meshes.add(GpuMesh{});
    if (handle.isNull()) {
        sr::Log::write("render: mesh pool full");
        return handle;
    }
    if (!m.ready) {
        m.meshes.fail(handle, "renderer not initialised");
        return handle;
    }
    GpuMesh* gpu = m.meshes.getAny(handle);
    if (Status s = uploadModel(model, m.instanceBuffer, *gpu); !s) {
        releaseMesh(*gpu);
        sr::Log::write(fmt::format("render: mesh '{}' failed: {}", model.name, s.message));
        m.meshes.fail(handle, s.message);
    }
    return handle;
}

void Renderer::destroyMesh(MeshHandle mesh) {
    if (GpuMesh* gpu = impl_->meshes.getAny(mesh)) releaseMesh(*gpu);
    impl_->meshes.remove(mesh);
}

ResourceState Renderer::meshState(MeshHandle mesh) const { return impl_->meshes.state(mesh); }
std::string Renderer::meshError(MeshHandle mesh) const { return impl_->meshes.error(mesh); }

int Renderer::meshPartCount(MeshHandle mesh) const {
    const GpuMesh* gpu = impl_->meshes.get(mesh);
    return gpu ? static_cast<int>(gpu->restOffsets.size()) : 0;
}

bool Renderer::registerSprite(std::string_view name, const Rgba8Image& image) {
    return impl_->atlas.addSprite(name, image);
}

// [SECTION] frame

void Renderer::beginFrame(const FrameDesc& frame) {
    Impl& m = *impl_;
    m.frame = frame;
    m.inFrame = m.ready;
    m.batcher.clear();
    m.waters.clear();
    m.stats = {};
    m.size = m.context ? m.context->drawableSize() : glm::ivec2(0);
    m.atlas.applyGlyphReset();
    m.uiList.begin(glm::max(m.size, glm::ivec2(1)));
    const glm::mat4 view = frame.camera.view();
    m.effects.begin(frame.camera.position, glm::vec3(glm::row(view, 0)), glm::vec3(glm::row(view, 1)));
}

bool Renderer::inFrame() const { return impl_->inFrame; }

namespace {

BatchMesh batchMeshOf(MeshHandle handle, const GpuMesh& gpu) {
    return {handle, gpu.restOffsets, gpu.boundsCentre, gpu.boundsRadius};
}

}  // namespace

void Renderer::drawMesh(MeshHandle mesh, const glm::mat4& model, const glm::vec4& tint, const DrawOptions& options) {
    Impl& m = *impl_;
    if (!m.inFrame) return;
    const GpuMesh* gpu = m.meshes.get(mesh);
    if (!gpu) {
        ++m.stats.skippedDraws;
        return;
    }
    m.batcher.addRest(batchMeshOf(mesh, *gpu), model, tint, options);
}

void Renderer::drawModel(MeshHandle mesh, std::span<const glm::mat4> partWorld, const glm::vec4& tint,
                         const DrawOptions& options) {
    Impl& m = *impl_;
    if (!m.inFrame) return;
    const GpuMesh* gpu = m.meshes.get(mesh);
    if (!gpu || partWorld.empty()) {
        ++m.stats.skippedDraws;
        return;
    }
    m.batcher.addPosed(batchMeshOf(mesh, *gpu), partWorld, tint, options);
}

void Renderer::drawInstanced(MeshHandle mesh, std::span<const glm::mat4> models, const glm::vec4& tint,
                             const DrawOptions& options) {
    Impl& m = *impl_;
    if (!m.inFrame) return;
    const GpuMesh* gpu = m.meshes.get(mesh);
    if (!gpu) {
        ++m.stats.skippedDraws;
        return;
    }
    const BatchMesh batch = batchMeshOf(mesh, *gpu);
    for (const glm::mat4& model : models) m.batcher.addRest(batch, model, tint, options);
}

void Renderer::drawWater(const WaterDesc& w) {
    Impl& m = *impl_;
    if (!m.inFrame || w.radiusMetres <= 0.0f) return;
    const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), w.centre), glm::vec3(w.radiusMetres, 1.0f, w.radiusMetres));
    m.waters.push_back({m.waterDisc, model, false, w.deepColor, w.shallowColor});
}

void Renderer::drawWaterMesh(MeshHandle mesh, const glm::mat4& model) {
    Impl& m = *impl_;
    if (!m.inFrame) return;
    if (!m.meshes.get(mesh)) {
        ++m.stats.skippedDraws;
        return;
    }
    m.waters.push_back({mesh, model, true, glm::vec3(0.0f), glm::vec3(0.0f)});
}

void Renderer::drawParticles(std::span<const Particle> particles) {
    if (impl_->inFrame) impl_->effects.particles(particles);
}

void Renderer::drawStreak(const Streak& streak) {
    if (impl_->inFrame) impl_->effects.streak(streak);
}

void Renderer::drawBullet(const BulletDesc& bullet) {
    Impl& m = *impl_;
    if (!m.inFrame) return;
    glm::vec3 dir = glm::dot(bullet.direction, bullet.direction) > 1e-12f ? glm::normalize(bullet.direction)
                                                                          : glm::vec3(0.0f, 0.0f, 1.0f);
    const CameraView aligned = CameraView::lookAt(bullet.position, bullet.position + dir);
    const glm::mat4 model = glm::translate(glm::mat4(1.0f), bullet.position) * glm::mat4_cast(aligned.rotation) *
                            glm::scale(glm::mat4(1.0f), glm::vec3(std::max(bullet.scale, 0.01f)));
    drawMesh(m.bulletMesh, model, glm::vec4(1.0f), {.castShadow = false});
    const float width = 0.012f * std::max(bullet.scale, 0.01f);
    if (bullet.streakLengthMetres > 0.0f) {
        Streak trail;
        trail.head = bullet.position;
        trail.tail = bullet.position - dir * bullet.streakLengthMetres;
        trail.widthMetres = width;
        m.effects.streak(trail);
        // A faint wider wake: the air the round pushes aside.
        Streak wake = trail;
        wake.tail = bullet.position - dir * (bullet.streakLengthMetres * 0.6f);
        wake.widthMetres = width * 3.5f;
        wake.color = {0.9f, 0.8f, 0.7f, 0.18f};
        wake.additive = 0.6f;
        m.effects.streak(wake);
    }
    const Particle glow{bullet.position, width * 3.0f, {2.0f, 1.6f, 1.0f, 0.8f}, 1.0f};
    m.effects.particles(std::span(&glow, 1));
}

UiDrawList& Renderer::ui() { return impl_->uiList; }

void Renderer::Impl::preparePosedRanges(std::vector<DrawRange>& ranges) {
    std::vector<DrawRange> split;
    split.reserve(ranges.size());
    for (const DrawRange& range : ranges) {
        const DrawBatcher::Group& group = batcher.groups()[static_cast<std::size_t>(range.group)];
        const GpuMesh* gpu = meshes.get(group.mesh);
        if (!group.posed || !gpu) {
            split.push_back(range);
            continue;
        }
        const int parts = static_cast<int>(gpu->restOffsets.size());
        const int perDraw = std::max(1, shaders::kPartMatricesPerDraw / std::max(parts, 1));
        for (int first = range.first; first < range.first + range.count; first += perDraw) {
            const int count = std::min(perDraw, range.first + range.count - first);
            for (int k = 0; k < count; ++k) {
                GpuInstance& instance = instances[static_cast<std::size_t>(first + k)];
                posedSource[static_cast<std::size_t>(first + k)] = instance.paletteBase;
                instance.paletteBase = k * parts;  // local to this draw's block
            }
            split.push_back({range.group, first, count});
        }
    }
    ranges.swap(split);
}

void Renderer::Impl::uploadPartMatrices(const DrawRange& range, std::size_t parts) {
    const std::span<const glm::mat4> palette = batcher.palette();
    partBlock.clear();
    for (int k = 0; k < range.count; ++k) {
        const auto source = static_cast<std::size_t>(posedSource[static_cast<std::size_t>(range.first + k)]);
        partBlock.insert(partBlock.end(), palette.begin() + static_cast<std::ptrdiff_t>(source),
                         palette.begin() + static_cast<std::ptrdiff_t>(source + parts));
    }
    glBindBuffer(GL_UNIFORM_BUFFER, partBuffer);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(partBlock.size() * sizeof(glm::mat4)), partBlock.data());
}

void Renderer::Impl::uploadInstances() {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const std::size_t bytes = instances.size() * sizeof(GpuInstance);
    if (bytes > instanceCapacity) instanceCapacity = std::max(bytes, instanceCapacity * 2);
    // Orphan the old storage so the driver need not wait on last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

void Renderer::Impl::drawGroups(const std::vector<DrawRange>& ranges, const ShaderProgram& program, bool posed,
                                bool shadowPass, bool chunked) {
    const int windLocation = program.uniform("uWind");
    float windSet = -1.0f;
    for (const DrawRange& range : ranges) {
        const DrawBatcher::Group& group = batcher.groups()[static_cast<std::size_t>(range.group)];
        if (group.posed != posed) continue;
        const GpuMesh* gpu = meshes.get(group.mesh);
        if (!gpu) continue;  // destroyed mid-frame
        if (!shadowPass && gpu->chunks.empty() == chunked) continue;
        if (group.options.windSway != windSet) {
            windSet = group.options.windSway;
            // Wind from the south-west, a gust every few seconds.
            glUniform4f(windLocation, windSet * 0.8f, windSet * 0.6f, 1.7f, frame.timeSeconds);
        }
        // The shadow pass never culls (open shells cast from both sides).
        if (!shadowPass) {
            if (group.options.doubleSided) glDisable(GL_CULL_FACE);
            else glEnable(GL_CULL_FACE);
        }
        if (group.posed) uploadPartMatrices(range, gpu->restOffsets.size());
        glBindVertexArray(gpu->vertexArray);
        bindInstanceRange(instanceBuffer, range.first);
        if (!gpu->chunks.empty() && range.count == 1) {
            if (!drawVisibleChunks(*gpu, instances[static_cast<std::size_t>(range.first)], group.options, shadowPass)) continue;
        } else {
            glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr, range.count);
            countDraw(shadowPass ? 0 : static_cast<long long>(gpu->indexCount / 3) * range.count);
        }
        if (shadowPass) ++stats.shadowDrawCalls;
        else ++stats.meshDrawCalls;
    }
}

bool Renderer::Impl::drawVisibleChunks(const GpuMesh& gpu, const GpuInstance& instance, const DrawOptions& options,
                                       bool shadowPass) {
    const Frustum& frustum = shadowPass ? lightFrustum : viewFrustum;
    const float scale = maxAxisScale(instance.model);
    const float reach = options.maxDistanceMetres;
    visibleIndices.clear();
    for (const MeshChunk& chunk : gpu.chunks) {
        const glm::vec3 centre = glm::vec3(instance.model * glm::vec4(chunk.centre, 1.0f));
        const float radius = chunk.radius * scale;
        if (!frustum.intersectsSphere(centre, radius)) {
            ++stats.chunksCulled;
            continue;
        }
        if (reach > 0.0f && glm::distance(centre, frame.camera.position) > reach + radius) {
            ++stats.chunksCulled;
            continue;
        }
        const auto first = gpu.chunkIndices.begin() + chunk.firstIndex;
        visibleIndices.insert(visibleIndices.end(), first, first + chunk.indexCount);
    }
    if (visibleIndices.empty()) return false;
    // The element binding is vertex-array state: swap in the visible list, then restore.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, chunkIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(visibleIndices.size() * sizeof(std::uint32_t)),
                 visibleIndices.data(), GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(visibleIndices.size()), GL_UNSIGNED_INT, nullptr, 1);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    countDraw(shadowPass ? 0 : static_cast<long long>(visibleIndices.size() / 3));
    return true;
}

void Renderer::Impl::shadowPass(const glm::mat4& lightViewProjection) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowMap.framebuffer());
    glViewport(0, 0, shadowMap.size(), shadowMap.size());
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both faces: grass, canopies and the terrain are open shells.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.6f, 4.0f);
    for (int posed = 0; posed < 2; ++posed) {
        const ShaderProgram& program = shadowProgram[posed];
        program.use();
        glUniformMatrix4fv(program.uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProjection));
        drawGroups(shadowRanges, program, posed == 1, true);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::Impl::mainPass(const glm::mat4& view, const glm::mat4& projection, const glm::mat4& shadowMatrix,
                              bool shadows) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    const float texel = 1.0f / static_cast<float>(std::max(shadowMap.size(), 1));
    // Nearest and smallest first, the ground last: what stands on the ground
    // hides it, and the depth test then skips the hidden ground's pixels.
    // Posed models (the horse, the rider, the herd) come first, then props.
    for (int posed = 1; posed >= 0; --posed) {
        const ShaderProgram& program = meshProgram[posed];
        program.use();
        meshLight[posed].set(frame);
        glUniformMatrix4fv(program.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(projection * view));
        glUniformMatrix4fv(program.uniform("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(shadowMatrix));
        glUniform2f(program.uniform("uShadowTexel"), texel, texel);
        glUniform1f(program.uniform("uShadowStrength"), shadows ? 1.0f : 0.0f);
        // Push receivers out along their normal by about a texel of the map.
        glUniform1f(program.uniform("uShadowNormalOffset"), frame.shadow.rangeMetres * 2.0f * texel * 1.2f);
        drawGroups(mainRanges, program, posed == 1, false, false);
        if (posed == 0) drawGroups(mainRanges, program, false, false, true);
    }
}

void Renderer::Impl::skyPass(const glm::mat4& view, const glm::mat4& projection) {
    skyProgram.use();
    skyLight.set(frame);
    // Directions only: the sky sits at infinity, so drop the camera's translation.
    glm::mat4 rotationOnly = view;
    rotationOnly[3] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const glm::mat4 viewProjection = projection * rotationOnly;
    glUniformMatrix4fv(skyProgram.uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(glm::inverse(viewProjection)));
    glUniform3f(skyProgram.uniform("uCameraPos"), 0.0f, 0.0f, 0.0f);
    glUniform3fv(skyProgram.uniform("uSunDisc"), 1, glm::value_ptr(frame.sky.sunDisc));
    const float discRadius = glm::radians(frame.sky.sunDiscDegrees * 0.5f);
    glUniform1f(skyProgram.uniform("uSunDiscCos"), std::cos(discRadius));
    glUniform1f(skyProgram.uniform("uAspect"), static_cast<float>(size.x) / static_cast<float>(std::max(size.y, 1)));
    const int sunPass = skyProgram.uniform("uSunPass");
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(skyVertexArray);
    glUniform1f(sunPass, 0.0f);
    glDrawElements(GL_TRIANGLES, skyIndexCount, GL_UNSIGNED_INT, nullptr);
    countDraw();
    // The sun's disc, when it is in front of the camera and on screen.
    const glm::vec4 sunClip = viewProjection * glm::vec4(glm::normalize(frame.sun.directionToSun), 0.0f);
    if (sunClip.w > 0.0f) {
        const glm::vec2 sunNdc = glm::vec2(sunClip) / sunClip.w;
        // Quad half size: twice the disc's angular radius, in NDC (y) units.
        const float half = 2.0f * std::tan(discRadius) * projection[1][1] + 0.01f;
        if (std::abs(sunNdc.x) < 1.0f + half * 2.0f && std::abs(sunNdc.y) < 1.0f + half) {
            glUniform1f(sunPass, 1.0f);
            glUniform3f(skyProgram.uniform("uSunNdc"), sunNdc.x, sunNdc.y, half);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, reinterpret_cast<const void*>(sunIndexFirst * sizeof(std::uint32_t)));
            countDraw();
            glDisable(GL_BLEND);
        }
    }
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

void Renderer::Impl::waterPass(const glm::mat4& shadowMatrix, bool shadows) {
    if (waters.empty()) return;
    waterProgram.use();
    waterLight.set(frame);
    glUniformMatrix4fv(waterProgram.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(waterProgram.uniform("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(shadowMatrix));
    glUniform1f(waterProgram.uniform("uShadowStrength"), shadows ? 1.0f : 0.0f);
    glUniform1f(waterProgram.uniform("uTime"), frame.timeSeconds);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    for (const WaterDraw& w : waters) {
        const GpuMesh* gpu = meshes.get(w.mesh);
        if (!gpu) continue;
        glUniformMatrix4fv(waterProgram.uniform("uModel"), 1, GL_FALSE, glm::value_ptr(w.model));
        glUniform1f(waterProgram.uniform("uUseVertexColor"), w.vertexColors ? 1.0f : 0.0f);
        glUniform3fv(waterProgram.uniform("uDeepColor"), 1, glm::value_ptr(w.deep));
        glUniform3fv(waterProgram.uniform("uShallowColor"), 1, glm::value_ptr(w.shallow));
        glBindVertexArray(gpu->vertexArray);
        glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
        countDraw();
    }
    glDisable(GL_BLEND);
}

void Renderer::Impl::effectsPass() {
    if (effects.empty()) return;
    effectsProgram.use();
    effectsLight.set(frame);
    glUniformMatrix4fv(effectsProgram.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    effectsGeometry.upload(effects.vertices(), effects.indices());
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied: over and additive in one pass
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(effects.indices().size()), GL_UNSIGNED_INT, nullptr);
    countDraw();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::Impl::uiPass() {
    if (uiList.empty()) return;
    glActiveTexture(GL_TEXTURE0 + kAtlasUnit);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    if (atlas.isDirty()) {
        // Whole rows from the first to the last touched: one copy, no row-length state.
        const glm::ivec4 d = atlas.dirty();
        const std::uint8_t* rows = atlas.image().pixels.data() + static_cast<std::size_t>(d.y) * UiAtlas::kSize * 4u;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, d.y, UiAtlas::kSize, d.w - d.y + 1, GL_RGBA, GL_UNSIGNED_BYTE, rows);
        atlas.clearDirty();
    }
    glActiveTexture(GL_TEXTURE0);
    uiProgram.use();
    glUniform2f(uiProgram.uniform("uScreen"), static_cast<float>(size.x), static_cast<float>(size.y));
    uiGeometry.upload(uiList.vertices(), uiList.indices());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(uiList.indices().size()), GL_UNSIGNED_INT, nullptr);
    countDraw();
    ++stats.uiDrawCalls;
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

const FrameStats& Renderer::endFrame() {
    Impl& m = *impl_;
    if (!m.inFrame) return m.stats;
    m.inFrame = false;
    if (m.size.x <= 0 || m.size.y <= 0) return m.stats;  // minimised

    const FrameDesc& f = m.frame;
    const float aspect = static_cast<float>(m.size.x) / static_cast<float>(m.size.y);
    const glm::mat4 view = f.camera.view();
    const glm::mat4 projection = f.camera.projection(aspect);
    m.viewProjection = projection * view;

    if (f.shadow.enabled && f.shadow.mapSize != m.shadowMap.size() && f.shadow.mapSize > 0) {
        if (Status s = m.shadowMap.create(f.shadow.mapSize); !s) sr::Log::write(s.message);
    }
    const bool shadows = f.shadow.enabled && m.shadowMap.size() > 0;
    const glm::mat4 lightViewProjection =
        shadows ? shadowViewProjection(f.camera, f.sun.directionToSun, f.shadow.rangeMetres, m.shadowMap.size()) : glm::mat4(1.0f);
    const glm::mat4 shadowMatrix = shadowTextureMatrix(lightViewProjection);

    // Visible instances of each pass, in one buffer.
    m.instances.clear();
    m.shadowRanges.clear();
    m.mainRanges.clear();
    const glm::vec3 eye = f.camera.position;
    m.viewFrustum = Frustum::fromViewProjection(m.viewProjection);
    m.lightFrustum = Frustum::fromViewProjection(lightViewProjection);
    if (shadows)
        m.batcher.collect(m.lightFrustum, eye, true, m.instances, m.shadowRanges, f.shadow.casterDistanceMetres);
    const std::size_t shadowCount = m.instances.size();
    m.stats.instancesCulled = m.batcher.collect(m.viewFrustum, eye, false, m.instances, m.mainRanges);
    m.stats.instancesDrawn = static_cast<int>(m.instances.size() - shadowCount);
    m.stats.droppedInstances = m.batcher.droppedInstances();
    m.posedSource.assign(m.instances.size(), 0);
    m.preparePosedRanges(m.shadowRanges);
    m.preparePosedRanges(m.mainRanges);
    m.uploadInstances();
    glBindBufferBase(GL_UNIFORM_BUFFER, kPartMatricesBinding, m.partBuffer);

    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, m.shadowMap.texture());
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);

    if (shadows && !m.shadowRanges.empty()) m.shadowPass(lightViewProjection);
    else if (shadows) {
        // Nothing casts: clear the map so last frame's shadows do not linger.
        glBindFramebuffer(GL_FRAMEBUFFER, m.shadowMap.framebuffer());
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, m.size.x, m.size.y);
    glClearColor(f.clearColor.r, f.clearColor.g, f.clearColor.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m.mainPass(view, projection, shadowMatrix, shadows);
    if (f.drawSky) m.skyPass(view, projection);
    m.waterPass(shadowMatrix, shadows);
    m.effectsPass();
    m.uiPass();
    glBindVertexArray(0);
    m.stats.glErrors = glErrors("frame");
    return m.stats;
}

// [SECTION] read-back

Rgba8Image Renderer::readPixels() const {
    const Impl& m = *impl_;
    if (!m.ready || m.size.x <= 0 || m.size.y <= 0) return {};
    Rgba8Image image = Rgba8Image::blank(m.size.x, m.size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, m.size.x, m.size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // GL's rows run bottom-up; images run top-down. The frame is opaque.
    const std::size_t stride = static_cast<std::size_t>(m.size.x) * 4u;
    std::vector<std::uint8_t> row(stride);
    for (int y = 0; y < m.size.y / 2; ++y) {
        std::uint8_t* a = image.pixels.data() + static_cast<std::size_t>(y) * stride;
        std::uint8_t* b = image.pixels.data() + static_cast<std::size_t>(m.size.y - 1 - y) * stride;
        std::copy(a, a + stride, row.data());
        std::copy(b, b + stride, a);
        std::copy(row.data(), row.data() + stride, b);
    }
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    glErrors("read-back");
    return image;
}

Status Renderer::screenshot(const std::string& path) const {
    if (!impl_->ready) return Status::failure("screenshot: no renderer (no GL context)");
    return writePng(readPixels(), path);
}

const FrameStats& Renderer::stats() const { return impl_->stats; }
glm::ivec2 Renderer::framebufferSize() const { return impl_->size; }
glm::mat4 Renderer::viewProjection() const { return impl_->viewProjection; }

}  // namespace sr::render
