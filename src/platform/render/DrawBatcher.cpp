/*
 * Sorts a frame's copies into groups by mesh and options, then picks the visible ones for each
 * pass. clear() opens the frame; addRest() and addPosed() store each copy with a world bounding
 * sphere and, for meshes of several parts, a block of palette_. collect() reads the groups without
 * changing them, so it can run once per pass. Its ranges name groups by index in groups_, so they
 * hold only until the next clear(), which may erase groups and shift the rest.
 */
#include "platform/render/DrawBatcher.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace sr::render {

// Compares squared column lengths and takes one root: axis scales 1, 2 and 3 give sqrt(9) = 3.
float maxAxisScale(const glm::mat4& m) {
    const float x = glm::dot(glm::vec3(m[0]), glm::vec3(m[0]));
    const float y = glm::dot(glm::vec3(m[1]), glm::vec3(m[1]));
    const float z = glm::dot(glm::vec3(m[2]), glm::vec3(m[2]));
    return std::sqrt(std::max({x, y, z}));
}

void DrawBatcher::clear() {
    // Groups unused last frame go (their mesh may be gone); the rest keep their storage.
    std::erase_if(groups_, [](const Group& g) { return g.instances.empty(); });
    for (Group& g : groups_) g.instances.clear();
    palette_.clear();
    // Erasing groups shifts indices, so the remembered one starts over.
    lastGroup_ = 0;
    dropped_ = 0;
}

// The reference lasts only until another group is added, since that may move groups_; callers push
// their instance at once. Options must match in every field, so two opacities of one mesh make two
// groups.
DrawBatcher::Group& DrawBatcher::groupFor(const BatchMesh& batch, const DrawOptions& options) {
    const MeshHandle mesh = batch.handle;
    // Draws of one mesh usually come in runs: try the last group first.
    if (lastGroup_ < groups_.size() && groups_[lastGroup_].mesh == mesh && groups_[lastGroup_].options == options)
        return groups_[lastGroup_];
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        if (groups_[i].mesh == mesh && groups_[i].options == options) {
            lastGroup_ = i;
            return groups_[i];
        }
    }
    groups_.push_back(Group{mesh, options, batch.restOffsets.size() > 1, {}});
    lastGroup_ = groups_.size() - 1;
    return groups_.back();
}

// All or nothing: with 65,530 of 65,536 slots used, a request for 8 fails and counts one dropped
// copy, while a later one for 4 still fits. Growing palette_ may move it, so the result is an
// index, not a pointer.
std::int32_t DrawBatcher::reserve(std::size_t count) {
    if (palette_.size() + count > static_cast<std::size_t>(kMaxMatrices)) {
        ++dropped_;
        return -1;
    }
    const auto base = static_cast<std::int32_t>(palette_.size());
    palette_.resize(palette_.size() + count);
    return base;
}

void DrawBatcher::addRest(const BatchMesh& mesh, const glm::mat4& model, const glm::vec4& tint,
                          const DrawOptions& options) {
    const glm::vec3 centre = glm::vec3(model * glm::vec4(mesh.boundsCentre, 1.0f));
    const float radius = mesh.boundsRadius * maxAxisScale(model);
    if (mesh.restOffsets.size() <= 1) {
        const glm::mat4 placed = mesh.restOffsets.empty() ? model : model * mesh.restOffsets[0];
        groupFor(mesh, options).instances.push_back({placed, -1, tint, centre, radius});
        return;
    }
    // Reserved before the group is looked up, so a dropped copy leaves no instance or new group
    // behind.
    const std::int32_t base = reserve(mesh.restOffsets.size());
    if (base < 0) return;
    for (std::size_t p = 0; p < mesh.restOffsets.size(); ++p)
        palette_[static_cast<std::size_t>(base) + p] = model * mesh.restOffsets[p];
    groupFor(mesh, options).instances.push_back({glm::mat4(1.0f), base, tint, centre, radius});
}

void DrawBatcher::addPosed(const BatchMesh& mesh, std::span<const glm::mat4> partWorld, const glm::vec4& tint,
                           const DrawOptions& options) {
    if (partWorld.empty()) return;
    // The root's model matrix: part 0's world matrix without its bind offset.
    const glm::mat4 root = mesh.restOffsets.empty()
                               ? partWorld[0]
                               : partWorld[0] * glm::translate(glm::mat4(1.0f), -glm::vec3(mesh.restOffsets[0][3]));
    const glm::vec3 centre = glm::vec3(root * glm::vec4(mesh.boundsCentre, 1.0f));
    const float radius = mesh.boundsRadius * maxAxisScale(root) * kPosedBoundsSlack;
    if (mesh.restOffsets.size() <= 1) {  // one part: its world matrix is all there is
        groupFor(mesh, options).instances.push_back({partWorld[0], -1, tint, centre, radius});
        return;
    }
    const std::size_t parts = mesh.restOffsets.size();
    const std::int32_t base = reserve(parts);
    if (base < 0) return;
    for (std::size_t p = 0; p < parts; ++p) {
        glm::mat4& slot = palette_[static_cast<std::size_t>(base) + p];
        // Parts beyond a short span take their bind pose under the same root; surplus matrices are
        // ignored.
        if (p < partWorld.size()) slot = partWorld[p];
        else slot = root * mesh.restOffsets[p];
    }
    groupFor(mesh, options).instances.push_back({glm::mat4(1.0f), base, tint, centre, radius});
}

int DrawBatcher::collect(const Frustum& frustum, const glm::vec3& viewer, bool castersOnly,
                         std::vector<GpuInstance>& out, std::vector<DrawRange>& ranges, float casterReachMetres) {
    // Sorting pays off only where copies overlap on screen (grass, herds).
    constexpr std::size_t kSortFrom = 8;
    int culled = 0;
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        const Group& group = groups_[g];
        // A group without copies this frame stays until the next clear(), so it can turn up here.
        if (group.instances.empty() || (castersOnly && !group.options.castShadow)) continue;
        if (!castersOnly && group.options.opacity <= 0.0f) continue;  // faded out: its shadow stays
        float reach = group.options.maxDistanceMetres;
        // The smaller positive limit wins: 70 m for the group and 40 m for casters give 40, and so
        // does a group limit of 0.
        if (castersOnly && casterReachMetres > 0.0f) reach = reach > 0.0f ? std::min(reach, casterReachMetres) : casterReachMetres;
        const float reachSquared = reach > 0.0f ? reach * reach : INFINITY;
        const int first = static_cast<int>(out.size());
        order_.clear();
        for (std::uint32_t i = 0; i < group.instances.size(); ++i) {
            const Instance& instance = group.instances[i];
            const glm::vec3 offset = instance.centre - viewer;
            const float distanceSquared = glm::dot(offset, offset);
            // Reach is measured to the sphere's centre; the radius counts only in the frustum
            // test.
            if (distanceSquared > reachSquared || !frustum.intersectsSphere(instance.centre, instance.radius)) {
                ++culled;
                continue;
            }
            order_.emplace_back(distanceSquared, i);
        }
        // Pairs sort by squared distance, then by index, so ties keep the order of adding. Smaller
        // groups and shadow passes stay unsorted.
        if (!castersOnly && order_.size() >= kSortFrom) std::sort(order_.begin(), order_.end());
        for (const auto& [distance, i] : order_) {
            const Instance& instance = group.instances[i];
            out.push_back({instance.model, instance.tint, instance.paletteBase, {0, 0, 0}});
        }
        const int count = static_cast<int>(out.size()) - first;
        // The range starts at whatever out already held, so several passes can append to one list.
        if (count > 0) ranges.push_back({static_cast<int>(g), first, count});
    }
    return culled;
}

}  // namespace sr::render
