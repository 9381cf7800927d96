// Renderer: the ground, in two parts. Its shadow code is most of what a
// ground pixel costs on llvmpipe, and a shader pays for every line it holds
// whether a pixel needs it or not (llvmpipe runs both sides of an if), so a
// pixel that the caster mask already knows to be in open sun still paid a
// tap. The ground is drawn first where a caster's shadow can fall on screen
// (a scissor round the casters' footprints, only the chunks they reach) with
// the shadowed program, then whole with the sunlit one, which has no shadow
// code: the depth test rejects it where the first part was drawn (both
// programs' positions are invariant), so each pixel is shaded once.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/RendererImpl.h"

namespace sr::render {

namespace {

// Past this share of the view the split saves too little to pay its call.
constexpr float kMostOfTheView = 0.6f;

}  // namespace

bool Renderer::Impl::chunkMayBeShaded(const glm::vec3& centre, float radius) const {
    // On the sun's map a caster covers only its own footprint: a chunk whose
    // footprint misses every caster's gets no shadow.
    for (const glm::vec4& caster : casterSpheres) {
        const glm::vec3 apart = centre - glm::vec3(caster);
        const glm::vec2 across{glm::dot(apart, lightAxisX), glm::dot(apart, lightAxisY)};
        const float reach = radius + caster.w + casterMarginMetres;
        if (glm::dot(across, across) <= reach * reach) return true;
    }
    return false;
}

glm::ivec4 Renderer::Impl::shadedGroundRect(const glm::vec2& heightRange) const {
    const glm::ivec2 view = stats.viewSize;
    const glm::ivec4 whole{0, 0, view.x, view.y};
    const glm::vec3 toSun = glm::normalize(frame.sun.directionToSun);
    if (toSun.y < 0.05f || !(heightRange.x <= heightRange.y)) return whole;  // a sun on the horizon throws shadows anywhere
    glm::vec2 low(INFINITY), high(-INFINITY);  // the union, in NDC
    for (const glm::vec4& caster : casterSpheres) {
        // Where the caster's column toward the sun meets the ground's heights:
        // a slanted box, its eight corners slid along the sun's rays onto the
        // lowest and highest ground the shaded chunks hold.
        const float r = caster.w + casterMarginMetres;
        std::array<glm::vec4, 8> corner;
        for (int i = 0; i < 8; ++i) {
            glm::vec3 p = glm::vec3(caster) + lightAxisX * ((i & 1) ? r : -r) + lightAxisY * ((i & 2) ? r : -r);
            const float y = (i & 4) ? heightRange.y : heightRange.x;
            p += toSun * ((y - p.y) / toSun.y);
            corner[static_cast<std::size_t>(i)] = viewProjection * glm::vec4(p, 1.0f);
        }
        // Corners in front of the eye count as they are; an edge through the
        // eye's plane counts where it crosses just in front of it.
        constexpr float kFront = 1e-3f;
        glm::vec2 from(INFINITY), to(-INFINITY);
        const auto include = [&](const glm::vec4& clip) {
            const glm::vec2 ndc = glm::vec2(clip) / clip.w;
            from = glm::min(from, ndc);
            to = glm::max(to, ndc);
        };
        for (int i = 0; i < 8; ++i) {
            const glm::vec4& a = corner[static_cast<std::size_t>(i)];
            if (a.w > kFront) include(a);
            for (int bit = 1; bit < 8; bit <<= 1) {
                if (i & bit) continue;
                const glm::vec4& b = corner[static_cast<std::size_t>(i | bit)];
                if ((a.w > kFront) == (b.w > kFront)) continue;
                include(glm::mix(a, b, (kFront - a.w) / (b.w - a.w)));
            }
        }
        // Only what lies on the view: a caster off to the side widens nothing.
        from = glm::max(from, glm::vec2(-1.0f));
        to = glm::min(to, glm::vec2(1.0f));
        if (!(from.x < to.x && from.y < to.y)) continue;
        low = glm::min(low, from);
        high = glm::max(high, to);
    }
    if (!(low.x < high.x)) return {0, 0, 0, 0};
    // To pixels, a pixel wider each way, on the view.
    const glm::vec2 size(view);
    const glm::vec2 from = glm::clamp(glm::floor((low * 0.5f + 0.5f) * size) - 1.0f, glm::vec2(0.0f), size);
    const glm::vec2 to = glm::clamp(glm::ceil((high * 0.5f + 0.5f) * size) + 1.0f, glm::vec2(0.0f), size);
    const glm::ivec2 at(from), end(to);
    return {at.x, at.y, std::max(end.x - at.x, 0), std::max(end.y - at.y, 0)};
}

void Renderer::Impl::drawGround(const glm::mat4& viewProjection, const glm::mat4& shadowMatrix, bool shadows) {
    groundShadeRect = {0, 0, 0, 0};
    const float viewArea = static_cast<float>(stats.viewSize.x) * static_cast<float>(stats.viewSize.y);
    const ShaderProgram* bound = &meshProgram[0][0];  // mainPass left the shadowed program in use
    const auto use = [&](bool sunlit) -> const ShaderProgram& {
        const ShaderProgram* wanted = sunlit ? &sunlitProgram[0] : &meshProgram[0][0];
        if (wanted != bound) bound = sunlit ? &useSunlitProgram(0, viewProjection)
                                            : &useMeshProgram(0, 0, viewProjection, shadowMatrix, shadows);
        return *bound;
    };
    std::vector<DrawRange> one(1);
    for (const DrawRange& range : mainRanges) {
        const DrawBatcher::Group& group = batcher.groups()[static_cast<std::size_t>(range.group)];
        const GpuMesh* gpu = group.posed ? nullptr : meshes.get(group.mesh);
        if (!gpu || gpu->chunks.empty() || gpu->faceted) continue;
        if (range.count > 1 && gpu->levelFromMetres.empty()) {
            // Copies of an unlevelled big mesh draw whole, in one call.
            one[0] = range;
            drawGroups(one, use(false), false, false, false, true);
            continue;
        }
        const float sway = group.options.windSway;
        for (const bool sunlit : {false, true})
            glUniform4f(use(sunlit).uniform("uWind"), sway * 0.8f, sway * 0.6f, 1.7f, frame.timeSeconds);
        if (group.options.doubleSided) glDisable(GL_CULL_FACE);
        else glEnable(GL_CULL_FACE);
        glBindVertexArray(gpu->vertexArray);
        bool drawn = false;
        for (int k = 0; k < range.count; ++k) {
            bindInstanceRange(instanceBuffer, range.first + k);
            const GpuInstance& instance = instances[static_cast<std::size_t>(range.first + k)];
            glm::vec2 heights{INFINITY, -INFINITY};
            glm::ivec4 rect{0, 0, 0, 0};
            if (shadows && !casterSpheres.empty()) {
                pickVisibleChunks(*gpu, instance, group.options, false, true, heights);
                if (!visibleIndices.empty()) rect = shadedGroundRect(heights);
            }
            const float share = static_cast<float>(rect.z) * static_cast<float>(rect.w) / std::max(viewArea, 1.0f);
            if (share > kMostOfTheView) {
                // Shadows could fall nearly anywhere: one call, all shadowed.
                use(false);
                drawn |= drawVisibleChunks(*gpu, instance, group.options, false);
                groundShadeRect = {0, 0, stats.viewSize.x, stats.viewSize.y};
                continue;
            }
            if (share > 0.0f) {
                use(false);
                glEnable(GL_SCISSOR_TEST);
                glScissor(rect.x, rect.y, rect.z, rect.w);
                drawPickedChunks(*gpu, false, false);  // its triangles are counted once, below
                glDisable(GL_SCISSOR_TEST);
                groundShadeRect = rect;
            }
            use(true);
            drawn |= drawVisibleChunks(*gpu, instance, group.options, false);
        }
        if (drawn) ++stats.meshDrawCalls;
    }
}

// Props (grass, trees, rocks) are split per copy: a copy whose sphere's
// footprint on the sun's map misses every caster's draws sunlit. The copies
// keep their nearest-first order within each part.
void Renderer::Impl::splitSunlitCopies(bool shadows) {
    std::vector<DrawRange> split;
    split.reserve(mainRanges.size() + 8);
    for (const DrawRange& range : mainRanges) {
        const DrawBatcher::Group& group = batcher.groups()[static_cast<std::size_t>(range.group)];
        const GpuMesh* gpu = group.posed ? nullptr : meshes.get(group.mesh);
        if (!gpu || !gpu->faceted || !gpu->chunks.empty() || gpu->partBounds.empty() || group.options.opacity < 1.0f) {
            split.push_back(range);
            continue;
        }
        const glm::vec4 bounds = gpu->partBounds[0];
        const float lean = 1.0f + 2.0f * std::abs(group.options.windSway);
        // Shaded copies move up in place, sunlit ones wait in a reused list
        // and follow them: both keep their order, nothing allocates once sizes settle.
        sunlitCopies.clear();
        int shaded = 0;
        for (int k = 0; k < range.count; ++k) {
            const GpuInstance& copy = instances[static_cast<std::size_t>(range.first + k)];
            const glm::vec3 centre = glm::vec3(copy.model * glm::vec4(glm::vec3(bounds), 1.0f));
            if (shadows && chunkMayBeShaded(centre, bounds.w * maxAxisScale(copy.model) * lean))
                instances[static_cast<std::size_t>(range.first + shaded++)] = copy;
            else
                sunlitCopies.push_back(copy);
        }
        std::copy(sunlitCopies.begin(), sunlitCopies.end(), instances.begin() + range.first + shaded);
        if (shaded > 0) split.push_back({range.group, range.first, shaded});
        if (shaded < range.count) split.push_back({range.group, range.first + shaded, range.count - shaded, true, shaded > 0});
    }
    mainRanges.swap(split);
}

}  // namespace sr::render
