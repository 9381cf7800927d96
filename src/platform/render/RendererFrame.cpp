// Renderer: a frame: beginFrame, the draw calls that batch meshes, water
// and effects, and endFrame, which culls, uploads and runs the passes.
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/render/GlCheck.h"
#include "platform/render/GlContext.h"
#include "platform/render/RendererImpl.h"

namespace sr::render {

namespace {

// GL's error flag is sticky, so it can be read now and then and still name
// every kind of error the frames between raised. Natively reading it is cheap
// and each frame reads it. In a browser each read is a round trip to the GPU
// process that waits until it has taken in every command sent so far, so the
// page reads it once a second of frames and the frame's commands flow on.
#ifdef __EMSCRIPTEN__
constexpr int kFramesPerErrorCheck = 60;
#else
constexpr int kFramesPerErrorCheck = 1;
#endif

}  // namespace

void Renderer::beginFrame(const FrameDesc& frame) {
    Impl& m = *impl_;
    m.frame = frame;
    m.inFrame = m.ready;
    m.batcher.clear();
    m.waters.clear();
    m.decals.clear();
    m.stats = {};
    m.size = m.context ? m.context->drawableSize() : glm::ivec2(0);
    m.atlas.applyGlyphReset();
    m.fonts.forgetLibraryGlyphs();  // last frame's new glyphs are in the atlas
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
    if (const GpuMesh* gpu = impl_->drawable(mesh))
        impl_->batcher.addRest(batchMeshOf(mesh, *gpu), model, tint, options);
}

void Renderer::drawModel(MeshHandle mesh, std::span<const glm::mat4> partWorld, const glm::vec4& tint,
                         const DrawOptions& options) {
    if (const GpuMesh* gpu = impl_->drawable(mesh, !partWorld.empty()))
        impl_->batcher.addPosed(batchMeshOf(mesh, *gpu), partWorld, tint, options);
}

void Renderer::drawInstanced(MeshHandle mesh, std::span<const glm::mat4> models, const glm::vec4& tint,
                             const DrawOptions& options) {
    // The handle is looked up once for the whole span; each matrix then becomes an instance of its
    // own with the same tint and options.
    const GpuMesh* gpu = impl_->drawable(mesh);
    if (!gpu) return;
    const BatchMesh batch = batchMeshOf(mesh, *gpu);
    for (const glm::mat4& model : models) impl_->batcher.addRest(batch, model, tint, options);
}

void Renderer::drawWater(const WaterDesc& w) {
    Impl& m = *impl_;
    if (!m.inFrame || w.radiusMetres <= 0.0f) return;
    // The disc has radius 1, so x and z scale by the radius and y stays as it is: with radius 10
    // and centre (5, 2, 0), the rim point (1, 0, 0) lands on (15, 2, 0).
    const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), w.centre), glm::vec3(w.radiusMetres, 1.0f, w.radiusMetres));
    m.waters.push_back({m.waterDisc, model, false, w.deepColor, w.shallowColor});
}

void Renderer::drawWaterMesh(MeshHandle mesh, const glm::mat4& model) {
    if (impl_->drawable(mesh)) impl_->waters.push_back({mesh, model, true, glm::vec3(0.0f), glm::vec3(0.0f)});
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
    // Normalising a zero vector would give NaNs that spread into the matrix and the streak, so a
    // direction shorter than about 1e-6 falls back to +Z.
    glm::vec3 dir = glm::dot(bullet.direction, bullet.direction) > 1e-12f ? glm::normalize(bullet.direction)
                                                                          : glm::vec3(0.0f, 0.0f, 1.0f);
    const CameraView aligned = CameraView::lookAt(bullet.position, bullet.position + dir);
    // Read from right to left: the round is scaled about its own origin, turned to face `dir`,
    // then moved to its position.
    const glm::mat4 model = glm::translate(glm::mat4(1.0f), bullet.position) * glm::mat4_cast(aligned.rotation) *
                            glm::scale(glm::mat4(1.0f), glm::vec3(std::max(bullet.scale, 0.01f)));
    drawMesh(m.bulletMesh, model, glm::vec4(1.0f), {.castShadow = false});
    // Everything around the round scales with it: at scale 1 the streak is 0.012 m wide, the wake
    // 0.042 m and the glow's size 0.036. The floor of 0.01 keeps a zero or negative scale from
    // collapsing or mirroring the model.
    const float width = 0.012f * std::max(bullet.scale, 0.01f);
    if (bullet.streakLengthMetres > 0.0f) {
        Streak trail;
        trail.head = bullet.position;
        trail.tail = bullet.position - dir * bullet.streakLengthMetres;
        trail.widthMetres = width;
        m.effects.streak(trail);
        // A faint wider wake: the air the round pushes aside.
        Streak wake = trail;
        // The wake shares the streak's head but stops at 60% of its length: 6 m behind the round
        // for a 10 m streak.
        wake.tail = bullet.position - dir * (bullet.streakLengthMetres * 0.6f);
        wake.widthMetres = width * 3.5f;
        wake.color = {0.9f, 0.8f, 0.7f, 0.18f};
        wake.additive = 0.6f;
        m.effects.streak(wake);
    }
    const Particle glow{bullet.position, width * 3.0f, {2.0f, 1.6f, 1.0f, 0.8f}, 1.0f};
    m.effects.particles(std::span(&glow, 1));
}

void Renderer::drawGroundDecals(std::span<const GroundDecal> decals) {
    if (impl_->inFrame) impl_->decals.add(decals);
}

UiDrawList& Renderer::ui() { return impl_->uiList; }

const FrameStats& Renderer::endFrame() {
    Impl& m = *impl_;
    if (!m.inFrame) return m.stats;
    m.inFrame = false;
    if (m.size.x <= 0 || m.size.y <= 0) return m.stats;  // minimised

    const FrameDesc& f = m.frame;
    if (f.drawSky || !m.batcher.groups().empty() || !m.waters.empty() || !m.effects.empty()) prepareWorld();  // once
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
    if (shadows) m.markShadowCasters(shadowMatrix);
    else m.casterSpheres.clear();
    m.splitSunlitCopies(shadows);
    m.posedSource.assign(m.instances.size(), 0);
    m.preparePosedRanges(m.shadowRanges);
    m.preparePosedRanges(m.mainRanges);
    m.takeFadedRanges();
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

    // A world drawn below full resolution goes into its own target, stretched
    // onto the window before the UI; a menu (no world) never pays the copy.
    const glm::ivec2 viewSize = scaledViewSize(m.size, f.renderScale);
    const bool hasWorld =
        f.drawSky || !m.mainRanges.empty() || !m.fadedRanges.empty() || !m.waters.empty() || !m.effects.empty();
    bool scaled = hasWorld && viewSize != m.size;
    if (scaled) {
        if (Status s = m.sceneTarget.ensure(viewSize); !s) {
            sr::Log::write(s.message);
            scaled = false;
        }
    } else if (m.sceneTarget.size() != glm::ivec2(0)) {
        m.sceneTarget.destroy();  // back at full resolution: give the memory back
    }
    const glm::ivec2 drawn = scaled ? viewSize : m.size;
    m.stats.viewSize = drawn;
    glBindFramebuffer(GL_FRAMEBUFFER, scaled ? m.sceneTarget.framebuffer() : 0);
    glViewport(0, 0, drawn.x, drawn.y);
    glClearColor(f.clearColor.r, f.clearColor.g, f.clearColor.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m.mainPass(view, projection, shadowMatrix, shadows);
    m.decalPass();
    if (f.drawSky) m.skyPass(view, projection);
    m.waterPass(shadowMatrix, shadows);
    m.effectsPass();
    m.fadedPass(shadowMatrix, shadows);
    if (scaled) m.stretchPass();
    m.uiPass();
    glBindVertexArray(0);
    if (++m.framesSinceErrorCheck >= kFramesPerErrorCheck) {
        m.framesSinceErrorCheck = 0;
        m.stats.glErrors = glErrors("frame");
    }
    return m.stats;
}

}  // namespace sr::render
