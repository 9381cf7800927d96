// Renderer: the passes of endFrame: posed draws' part matrices, instance
// upload, the shadow, main, sky, water, effects and UI passes.
//
// Index:
//   [SECTION] draws        part matrices, instances, drawing groups and their chunks
//   [SECTION] shadow       the sun's depth pass
//   [SECTION] main         the meshes' programs and the main pass, nearest first
//   [SECTION] faded        models fading out in front of the kill camera
//   [SECTION] sky, water and effects
//   [SECTION] stretch      a reduced-resolution view onto the window
//   [SECTION] ui           the atlas upload and the widgets
#include <cmath>

#include "platform/render/RendererImpl.h"
#include "platform/render/Shaders.h"
#include "platform/render/TextureSampling.h"

namespace sr::render {

// [SECTION] draws -----------------------------------------------------------------

void Renderer::Impl::preparePosedRanges(std::vector<DrawRange>& ranges) {
    std::vector<DrawRange> split;
    split.reserve(ranges.size());
    for (const DrawRange& range : ranges) {
        const DrawBatcher::Group& group = batcher.groups()[static_cast<std::size_t>(range.group)];
        const GpuMesh* gpu = meshes.get(group.mesh);
        // Unposed ranges need no split. A range whose mesh is gone is kept as it is, and
        // drawGroups skips it at its own lookup.
        if (!group.posed || !gpu) {
            split.push_back(range);
            continue;
        }
        const int parts = static_cast<int>(gpu->restOffsets.size());
        // The inner max avoids dividing by zero for a mesh without parts; the outer one keeps the
        // loop's step at 1 or more, or it would not advance. With room for 64 matrices and 20
        // parts, a draw takes 3 instances, so a range of 7 becomes 3, 3 and 1.
        const int perDraw = std::max(1, shaders::kPartMatricesPerDraw / std::max(parts, 1));
        for (int first = range.first; first < range.first + range.count; first += perDraw) {
            const int count = std::min(perDraw, range.first + range.count - first);
            for (int k = 0; k < count; ++k) {
                GpuInstance& instance = instances[static_cast<std::size_t>(first + k)];
                // Keep the slot in the batcher's palette before the next line overwrites it:
                // uploadPartMatrices finds the matrices through it. For 20 parts the third
                // instance of a piece then gets a local base of 40.
                posedSource[static_cast<std::size_t>(first + k)] = instance.paletteBase;
                instance.paletteBase = k * parts;  // local to this draw's block
            }
            split.push_back({range.group, first, count});
        }
    }
    ranges.swap(split);
}

// Packs the matrices of the range's instances back to back, so that instance k starts at k *
// parts, the local base preparePosedRanges gave it. `parts` must therefore be the same count that
// the split used.
void Renderer::Impl::uploadPartMatrices(const DrawRange& range, std::size_t parts) {
    const std::span<const glm::mat4> palette = batcher.palette();
    partBlock.clear();
    for (int k = 0; k < range.count; ++k) {
        const auto source = static_cast<std::size_t>(posedSource[static_cast<std::size_t>(range.first + k)]);
        partBlock.insert(partBlock.end(), palette.begin() + static_cast<std::ptrdiff_t>(source),
                         palette.begin() + static_cast<std::ptrdiff_t>(source + parts));
    }
    glBindBuffer(GL_UNIFORM_BUFFER, partBuffer);
    // This writes into storage that must already exist and be large enough. The split keeps the
    // total within kPartMatricesPerDraw as long as a single instance's parts fit.
    glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(partBlock.size() * sizeof(glm::mat4)), partBlock.data());
}

void Renderer::Impl::uploadInstances() {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const std::size_t bytes = instances.size() * sizeof(GpuInstance);
    // Grow to at least double, so that a slowly rising instance count does not change the size
    // each frame. From 1000 bytes, a need of 1200 gives 2000 and a need of 5000 gives 5000; a
    // smaller frame keeps the larger size.
    if (bytes > instanceCapacity) instanceCapacity = std::max(bytes, instanceCapacity * 2);
    // Orphan the old storage so the driver need not wait on last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

void Renderer::Impl::drawGroups(const std::vector<DrawRange>& ranges, const ShaderProgram& program, bool posed,
                                bool shadowPass, bool faceted, bool chunked, bool sunlit) {
    const int windLocation = program.uniform("uWind");
    float windSet = -1.0f;
    for (const DrawRange& range : ranges) {
        const DrawBatcher::Group& group = batcher.groups()[static_cast<std::size_t>(range.group)];
        if (group.posed != posed || range.sunlit != sunlit) continue;
        const GpuMesh* gpu = meshes.get(group.mesh);
        if (!gpu) continue;  // destroyed mid-frame
        if (!shadowPass && (gpu->chunks.empty() == chunked || gpu->faceted != faceted)) continue;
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
        if (!gpu->chunks.empty() && (range.count == 1 || !gpu->levelFromMetres.empty())) {
            // Copies of a levelled mesh each pick their own levels: a call each.
            bool drawn = false;
            for (int k = 0; k < range.count; ++k) {
                if (k > 0) bindInstanceRange(instanceBuffer, range.first + k);
                drawn |= drawVisibleChunks(*gpu, instances[static_cast<std::size_t>(range.first + k)], group.options, shadowPass);
            }
            if (!drawn) continue;
        } else {
            // The shadow pass reads positions only: its copy of the triangles shares a vertex per place.
            const std::int32_t first = shadowPass && gpu->shadowIndexFirst >= 0 ? gpu->shadowIndexFirst : 0;
            glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT,
                                    reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) * sizeof(std::uint32_t)),
                                    range.count);
            countDraw(shadowPass ? 0 : static_cast<long long>(gpu->indexCount / 3) * range.count);
        }
        if (shadowPass) ++stats.shadowDrawCalls;
        else if (!range.secondPart) ++stats.meshDrawCalls;
    }
}

bool Renderer::Impl::drawVisibleChunks(const GpuMesh& gpu, const GpuInstance& instance, const DrawOptions& options,
                                       bool shadowPass) {
    glm::vec2 heights{INFINITY, -INFINITY};
    pickVisibleChunks(gpu, instance, options, shadowPass, false, heights);
    return drawPickedChunks(gpu, shadowPass);
}

void Renderer::Impl::pickVisibleChunks(const GpuMesh& gpu, const GpuInstance& instance, const DrawOptions& options,
                                       bool shadowPass, bool shadedOnly, glm::vec2& heightRange) {
    const Frustum& frustum = shadowPass ? lightFrustum : viewFrustum;
    const float scale = maxAxisScale(instance.model);
    const float reach = options.maxDistanceMetres;
    visibleIndices.clear();
    for (const MeshChunk& chunk : gpu.chunks) {
        if (chunk.level != kEveryLevel) {
            const glm::vec3 site = glm::vec3(instance.model * glm::vec4(chunk.site, 1.0f));
            const float distance = frame.camera.detailDistance(glm::distance(site, frame.camera.position)) / scale;
            if (detailLevelAt(gpu.levelFromMetres, distance) != chunk.level) continue;
        }
        const glm::vec3 centre = glm::vec3(instance.model * glm::vec4(chunk.centre, 1.0f));
        const float radius = chunk.radius * scale;
        if (!frustum.intersectsSphere(centre, radius)) {
            if (!shadedOnly) ++stats.chunksCulled;
            continue;
        }
        if (reach > 0.0f && glm::distance(centre, frame.camera.position) > reach + radius) {
            if (!shadedOnly) ++stats.chunksCulled;
            continue;
        }
        if (shadedOnly && !chunkMayBeShaded(centre, radius)) continue;
        // The chunk's box in the world: its height span through the model's rotation and scale.
        const glm::vec3 e = chunk.halfExtent;
        const float halfHeight = std::abs(instance.model[0][1]) * e.x + std::abs(instance.model[1][1]) * e.y +
                                 std::abs(instance.model[2][1]) * e.z;
        heightRange = {std::min(heightRange.x, centre.y - halfHeight), std::max(heightRange.y, centre.y + halfHeight)};
        const auto first = gpu.chunkIndices.begin() + chunk.firstIndex;
        visibleIndices.insert(visibleIndices.end(), first, first + chunk.indexCount);
    }
}

bool Renderer::Impl::drawPickedChunks(const GpuMesh& gpu, bool shadowPass, bool countTriangles) {
    if (visibleIndices.empty()) return false;
    // The element binding is vertex-array state: swap in the visible list, then restore.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, chunkIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(visibleIndices.size() * sizeof(std::uint32_t)),
                 visibleIndices.data(), GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(visibleIndices.size()), GL_UNSIGNED_INT, nullptr, 1);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    countDraw(shadowPass || !countTriangles ? 0 : static_cast<long long>(visibleIndices.size() / 3));
    return true;
}

// [SECTION] shadow ----------------------------------------------------------------

void Renderer::Impl::markShadowCasters(const glm::mat4& shadowMatrix) {
    casterMask.clear();
    casterSpheres.clear();
    // A tap reads the texels within a texel of its point, and the four soft
    // taps sit three quarters of a texel off the pixel's: grow each
    // footprint by two and a half texels so every texel any tap reads is in.
    const float margin = 2.5f / static_cast<float>(std::max(shadowMap.size(), 1));
    casterMarginMetres = margin * frame.shadow.rangeMetres * 2.0f;
    // The map's axes in the world (the rows of its orthographic projection).
    lightAxisX = glm::normalize(glm::vec3(shadowMatrix[0][0], shadowMatrix[1][0], shadowMatrix[2][0]));
    lightAxisY = glm::normalize(glm::vec3(shadowMatrix[0][1], shadowMatrix[1][1], shadowMatrix[2][1]));
    const std::span<const glm::mat4> palette = batcher.palette();
    for (const DrawRange& range : shadowRanges) {
        const DrawBatcher::Group& group = batcher.groups()[static_cast<std::size_t>(range.group)];
        const GpuMesh* gpu = meshes.get(group.mesh);
        if (!gpu || gpu->partBounds.empty()) continue;
        // Swaying copies lean by up to their sway times their height.
        const float lean = 1.0f + 2.0f * std::abs(group.options.windSway);
        for (int k = 0; k < range.count; ++k) {
            const GpuInstance& instance = instances[static_cast<std::size_t>(range.first + k)];
            const std::size_t parts = group.posed ? gpu->partBounds.size() : 1;
            glm::vec3 low(INFINITY), high(-INFINITY);
            for (std::size_t p = 0; p < parts; ++p) {
                const glm::mat4& place = group.posed ? palette[static_cast<std::size_t>(instance.paletteBase) + p] : instance.model;
                const glm::vec4& bounds = gpu->partBounds[p];
                const glm::vec3 centre = glm::vec3(place * glm::vec4(glm::vec3(bounds), 1.0f));
                const float radius = bounds.w * maxAxisScale(place) * lean;
                casterMask.addSphere(shadowMatrix, centre, radius, margin);
                low = glm::min(low, centre - radius);
                high = glm::max(high, centre + radius);
            }
            // The whole copy, for where on screen its shadow can fall (RendererGround.cpp).
            casterSpheres.emplace_back((low + high) * 0.5f, glm::length(high - low) * 0.5f);
        }
    }
}

// Renders depth from the light into the shadow map. It leaves the map's framebuffer and viewport
// set, so whoever draws next must bind its own target.
void Renderer::Impl::shadowPass(const glm::mat4& lightViewProjection) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowMap.framebuffer());
    glViewport(0, 0, shadowMap.size(), shadowMap.size());
    // glClear obeys the depth mask, so writes must be on before the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both faces: grass, canopies and the terrain are open shells.
    glDisable(GL_CULL_FACE);
    // The offset stores depths slightly farther from the light, more so on steep slopes, which
    // keeps lit surfaces from shadowing themselves.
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

// [SECTION] main ------------------------------------------------------------------

const ShaderProgram& Renderer::Impl::useMeshProgram(int posed, int faceted, const glm::mat4& viewProjection,
                                                    const glm::mat4& shadowMatrix, bool shadows) {
    const float texel = 1.0f / static_cast<float>(std::max(shadowMap.size(), 1));
    const ShaderProgram& program = meshProgram[posed][faceted];
    program.use();
    meshLight[posed][faceted].set(frame);
    glUniformMatrix4fv(program.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(program.uniform("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(shadowMatrix));
    glUniform2f(program.uniform("uShadowTexel"), texel, texel);
    glUniform1f(program.uniform("uShadowStrength"), shadows ? 1.0f : 0.0f);
    // Push receivers out along their normal by about a texel of the map.
    glUniform1f(program.uniform("uShadowNormalOffset"), frame.shadow.rangeMetres * 2.0f * texel * 1.2f);
    // No shadow falls farther than a caster's shadow reaches past the casters'
    // distance: 40 m is the shadow of a 12 m tree under a sun 17 degrees up.
    const float casters = frame.shadow.casterDistanceMetres;
    const float shadowReach = casters > 0.0f ? casters + 40.0f : 1e9f;
    glUniform2f(program.uniform("uShadowBands"), frame.shadow.softEdgeMetres, shadowReach);
    static_assert(ShadowCasterMask::kCells == 128 && ShadowCasterMask::kWordsPerRow == 4, "uShadowCasters is uvec4[128]");
    glUniform4uiv(program.uniform("uShadowCasters"), ShadowCasterMask::kCells, casterMask.rows().data());
    return program;
}

void Renderer::Impl::mainPass(const glm::mat4& view, const glm::mat4& projection, const glm::mat4& shadowMatrix,
                              bool shadows) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    // A menu frame has no meshes, and before the first world frame the mesh
    // programs are not built: setting their uniforms would then be an error
    // (the browser's GL reports it, with no program in use).
    if (mainRanges.empty()) return;
    // Nearest and smallest first, the ground last: what stands on the ground
    // hides it, and the depth test then skips the hidden ground's pixels.
    // Posed models (the horse, the rider, the herd) come first, then props.
    for (int posed = 1; posed >= 0; --posed) {
        for (int faceted = 1; faceted >= 0; --faceted) {
            const ShaderProgram& program = useMeshProgram(posed, faceted, projection * view, shadowMatrix, shadows);
            drawGroups(mainRanges, program, posed == 1, false, faceted == 1, false);
            if (posed == 0 && faceted == 1) drawGroups(mainRanges, useSunlitProgram(1, projection * view), false, false, true, false, true);
            if (posed == 0 && faceted == 0) {
                // Hand what is binned to llvmpipe's raster threads before the
                // ground: they fill the models' pixels while this thread
                // shades the ground's vertices, instead of idling until the swap.
                glFlush();
                drawGround(projection * view, shadowMatrix, shadows);
            }
        }
    }
}

const ShaderProgram& Renderer::Impl::useSunlitProgram(int faceted, const glm::mat4& viewProjection) {
    const ShaderProgram& program = sunlitProgram[faceted];
    program.use();
    sunlitLight[faceted].set(frame);
    glUniformMatrix4fv(program.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    return program;
}

// [SECTION] faded -----------------------------------------------------------------

void Renderer::Impl::takeFadedRanges() {
    fadedRanges.clear();
    std::erase_if(mainRanges, [this](const DrawRange& range) {
        if (batcher.groups()[static_cast<std::size_t>(range.group)].options.opacity >= 1.0f) return false;
        fadedRanges.push_back(range);
        return true;
    });
}

void Renderer::Impl::fadedPass(const glm::mat4& shadowMatrix, bool shadows) {
    if (fadedRanges.empty()) return;
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The opacity is the blend's constant: the mesh programs stay as they are,
    // and the frame's alpha keeps what is under the see-through surface.
    glBlendFuncSeparate(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA, GL_ZERO, GL_ONE);
    std::vector<DrawRange> one(1);
    for (const DrawRange& range : fadedRanges) {
        const DrawBatcher::Group& group = batcher.groups()[static_cast<std::size_t>(range.group)];
        const GpuMesh* gpu = meshes.get(group.mesh);
        if (!gpu) continue;
        const bool posed = group.posed, faceted = gpu->faceted, chunked = !gpu->chunks.empty();
        const ShaderProgram& program = useMeshProgram(posed ? 1 : 0, faceted ? 1 : 0, viewProjection, shadowMatrix, shadows);
        one[0] = range;
        // Depth alone first, so the colour pass below keeps only the surface
        // nearest the camera: a see-through horse shows no far side of itself.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        drawGroups(one, program, posed, false, faceted, chunked);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_LEQUAL);
        glBlendColor(0.0f, 0.0f, 0.0f, std::clamp(group.options.opacity, 0.0f, 1.0f));
        drawGroups(one, program, posed, false, faceted, chunked);
    }
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
}

// [SECTION] sky, water and effects ------------------------------------------------

void Renderer::Impl::skyPass(const glm::mat4& view, const glm::mat4& projection) {
    // Directions only: the sky sits at infinity, so drop the camera's translation.
    glm::mat4 rotationOnly = view;
    rotationOnly[3] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const glm::mat4 viewProjection = projection * rotationOnly;
    const glm::mat4 inverseViewProjection = glm::inverse(viewProjection);
    const float discRadius = glm::radians(frame.sky.sunDiscDegrees * 0.5f);
    const auto useSkyProgram = [&](const ShaderProgram& program, const LightingUniforms& light, float sunPass) {
        program.use();
        light.set(frame);
        glUniformMatrix4fv(program.uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inverseViewProjection));
        glUniform3f(program.uniform("uCameraPos"), 0.0f, 0.0f, 0.0f);
        glUniform1f(program.uniform("uAspect"), static_cast<float>(size.x) / static_cast<float>(std::max(size.y, 1)));
        glUniform1f(program.uniform("uSunPass"), sunPass);
    };
    useSkyProgram(skyProgram, skyLight, 0.0f);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(skyVertexArray);
    glDrawElements(GL_TRIANGLES, skyIndexCount, GL_UNSIGNED_INT, nullptr);
    countDraw();
    // The sun's disc, when it is in front of the camera and on screen.
    const glm::vec4 sunClip = viewProjection * glm::vec4(glm::normalize(frame.sun.directionToSun), 0.0f);
    if (sunClip.w > 0.0f) {
        const glm::vec2 sunNdc = glm::vec2(sunClip) / sunClip.w;
        // Quad half size: twice the disc's angular radius, in NDC (y) units.
        const float half = 2.0f * std::tan(discRadius) * projection[1][1] + 0.01f;
        if (std::abs(sunNdc.x) < 1.0f + half * 2.0f && std::abs(sunNdc.y) < 1.0f + half) {
            useSkyProgram(sunDiscProgram, sunDiscLight, 1.0f);
            glUniform3fv(sunDiscProgram.uniform("uSunDisc"), 1, glm::value_ptr(frame.sky.sunDisc));
            glUniform1f(sunDiscProgram.uniform("uSunDiscCos"), std::cos(discRadius));
            glUniform3f(sunDiscProgram.uniform("uSunNdc"), sunNdc.x, sunNdc.y, half);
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

// Blends the queued water over what is already in the target, in the order it was queued, so the
// opaque passes must come first. It reads the member `viewProjection`, which must hold this
// frame's matrix by then. Depth writes stay on, unlike in effectsPass.
void Renderer::Impl::waterPass(const glm::mat4& shadowMatrix, bool shadows) {
    if (waters.empty()) return;
    waterProgram.use();
    waterLight.set(frame);
    glUniformMatrix4fv(waterProgram.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(waterProgram.uniform("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(shadowMatrix));
    glUniform1f(waterProgram.uniform("uShadowStrength"), shadows ? 1.0f : 0.0f);
    glUniform1f(waterProgram.uniform("uTime"), frame.timeSeconds);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: water at 0.5 over 1 gives
    // 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    for (const WaterDraw& w : waters) {
        const GpuMesh* gpu = meshes.get(w.mesh);
        // The mesh may have been destroyed after the draw was queued.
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
    // The upload leaves the geometry's vertex array bound, which the draw call below relies on.
    effectsGeometry.upload(effects.vertices(), effects.indices());
    glEnable(GL_BLEND);
    // With alpha 0 the colour is simply added, as for a glow; with alpha 1 it replaces what is
    // behind it.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied: over and additive in one pass
    // Effects are still hidden by solid things in front, but without depth writes they do not cut
    // one another out.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(effects.indices().size()), GL_UNSIGNED_INT, nullptr);
    countDraw();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// [SECTION] stretch ---------------------------------------------------------------

void Renderer::Impl::stretchPass() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    stretchProgram.use();
    glActiveTexture(GL_TEXTURE0 + kSceneUnit);
    glBindTexture(GL_TEXTURE_2D, sceneTarget.colorTexture());
    sceneTarget.setNearest(frame.nearestUpscale);
    glBindVertexArray(emptyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);  // a copy of the view, not counted among the frame's draws
    glBindTexture(GL_TEXTURE_2D, 0);  // the target is drawn into again next frame
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
}

// [SECTION] ui --------------------------------------------------------------------

namespace {

/// Copies the `size` texels at the corner of `from` to the same place in the
/// texture bound to GL_TEXTURE_2D (the atlas grown: every place is kept).
void copyAtlasTexels(GLuint from, glm::ivec2 size) {
    GLint readBefore = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBefore);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, from, 0);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, size.x, size.y);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readBefore));
    glDeleteFramebuffers(1, &framebuffer);
}

}  // namespace

void Renderer::Impl::uploadAtlas() {
    glActiveTexture(GL_TEXTURE0 + kAtlasUnit);
    if (!atlasTexture || atlasTextureGeneration != atlas.sizeGeneration()) {
        // Made at its first use: texels nobody wrote are never sampled (each
        // block brings its own clear border), so it is never filled here.
        const GLuint smaller = atlasTexture;
        glGenTextures(1, &atlasTexture);
        glBindTexture(GL_TEXTURE_2D, atlasTexture);
        setSingleLevelSampling();  // before the storage: else the driver sizes it for a mip chain
        const glm::ivec2 size = atlas.size();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        if (smaller) {
            copyAtlasTexels(smaller, atlasTextureSize);  // the atlas grew: its sprites come along
            glDeleteTextures(1, &smaller);
        }
        atlasTextureGeneration = atlas.sizeGeneration();
        atlasTextureSize = size;
    }
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    if (!atlas.pendingWrites().empty()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        for (const AtlasWrite& w : atlas.pendingWrites())
            glTexSubImage2D(GL_TEXTURE_2D, 0, w.at.x, w.at.y, w.size.x, w.size.y, GL_RGBA, GL_UNSIGNED_BYTE, w.rgba.data());
        atlas.clearPendingWrites();
    }
    glActiveTexture(GL_TEXTURE0);
}

void Renderer::Impl::uiPass() {
    if (uiList.empty()) return;
    // Comes before the draw so that sprites and glyphs added while the list was built are in the
    // texture.
    uploadAtlas();
    uiProgram.use();
    glUniform2f(uiProgram.uniform("uScreen"), static_cast<float>(size.x), static_cast<float>(size.y));
    uiGeometry.upload(uiList.vertices(), uiList.indices());
    // List order alone decides what lies on top. The test is switched on again at the end because
    // the 3D passes do not enable it themselves.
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

}  // namespace sr::render
