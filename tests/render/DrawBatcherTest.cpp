/*
 * Files copies of meshes into a batcher and checks which instanced draws come out, using made-up
 * mesh handles and a fixed camera. A test starts a frame with clear(), adds copies through addRest
 * or addPosed, then has collect() fill the instance list and the draw ranges for one pass, its
 * bool choosing the shadow pass over the main one. Copies share a group when mesh and options
 * match, and a range points back to its group by index. Meshes of several parts put their matrices
 * in the palette, which fills up as copies are added, before any culling.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/DrawBatcher.h"
#include "platform/render/GpuMesh.h"

using namespace sr::render;

namespace {

glm::mat4 at(float x, float y, float z) { return glm::translate(glm::mat4(1.0f), {x, y, z}); }

// A camera at the origin looking down +Z, wide enough to see x in ±z.
Frustum forwardFrustum() {
    CameraView camera = CameraView::lookAt({0, 0, 0}, {0, 0, 1}, 90.0f);
    // Planes taken from projection times view are in world space, so bounding spheres can be
    // tested where the copies stand. With 90° and a square aspect the side planes are x = z and x
    // = -z.
    return Frustum::fromViewProjection(camera.projection(1.0f) * camera.view());
}

// The part lists must stay declared above the meshes: members initialise in declaration order and
// the meshes' initialisers read them. The handles differ so that the three never share a group.
struct Fixture {
    std::vector<glm::mat4> onePart{glm::mat4(1.0f)};
    std::vector<glm::mat4> threeParts{glm::mat4(1.0f), at(0, 1, 0), at(0, 2, 0)};
    BatchMesh rock{MeshHandle{0, 1}, onePart, {0, 0, 0}, 0.5f};
    BatchMesh tree{MeshHandle{1, 1}, onePart, {0, 0, 0}, 3.0f};
    BatchMesh animal{MeshHandle{2, 1}, threeParts, {0, 1, 0}, 1.5f};
};

}  // namespace

TEST(DrawBatcher, DrawCallsFollowDistinctMeshesNotCopies) {
    Fixture f;
    DrawBatcher batcher;
    batcher.clear();
    for (int i = 0; i < 500; ++i) batcher.addRest(f.rock, at(0, 0, 10.0f + i * 0.1f), glm::vec4(1), {});
    for (int i = 0; i < 20; ++i) batcher.addRest(f.tree, at(i * 0.5f, 0, 20), glm::vec4(1), {});
    std::vector<glm::mat4> pose(f.threeParts.begin(), f.threeParts.end());
    // The pose leaves the animals at the camera itself. Their sphere, centred 1 m up with radius
    // 1.5 m, is only about 0.7 m outside the view's upper plane, so they are kept and give the
    // third range.
    for (int i = 0; i < 14; ++i) batcher.addPosed(f.animal, pose, glm::vec4(1), {});  // 14 animals, any pose
    std::vector<GpuInstance> instances;
    std::vector<DrawRange> ranges;
    batcher.collect(forwardFrustum(), {0, 0, 0}, false, instances, ranges);
    EXPECT_EQ(ranges.size(), 3u);  // one instanced call per mesh
    EXPECT_EQ(batcher.palette().size(), 14u * 3u);  // rigid copies carry their matrix in the instance
}

TEST(DrawBatcher, OptionsSplitGroupsAndShadowPassSkipsNonCasters) {
    Fixture f;
    DrawBatcher batcher;
    batcher.clear();
    batcher.addRest(f.rock, at(0, 0, 10), glm::vec4(1), {});
    // Same mesh as the line above, so only the differing options can make the second group.
    batcher.addRest(f.rock, at(0, 0, 11), glm::vec4(1), {.castShadow = false, .windSway = 0.05f});
    std::vector<GpuInstance> instances;
    std::vector<DrawRange> all, casters;
    batcher.collect(forwardFrustum(), {0, 0, 0}, false, instances, all);
    batcher.collect(forwardFrustum(), {0, 0, 0}, true, instances, casters);
    EXPECT_EQ(all.size(), 2u);
    ASSERT_EQ(casters.size(), 1u);
    EXPECT_TRUE(batcher.groups()[static_cast<std::size_t>(casters[0].group)].options.castShadow);
}

TEST(DrawBatcher, AFadedOutGroupStillCastsItsShadow) {
    Fixture f;
    DrawBatcher batcher;
    batcher.clear();
    batcher.addRest(f.rock, at(0, 0, 10), glm::vec4(1), {.opacity = 0.0f});
    batcher.addRest(f.tree, at(0, 0, 20), glm::vec4(1), {.opacity = 0.4f});
    std::vector<GpuInstance> instances;
    std::vector<DrawRange> shown, casters;
    batcher.collect(forwardFrustum(), {0, 0, 0}, false, instances, shown);
    batcher.collect(forwardFrustum(), {0, 0, 0}, true, instances, casters);
    ASSERT_EQ(shown.size(), 1u);  // the see-through tree; the gone rock draws nothing
    EXPECT_EQ(batcher.groups()[static_cast<std::size_t>(shown[0].group)].mesh, f.tree.handle);
    EXPECT_EQ(casters.size(), 2u);
}

TEST(DrawBatcher, CullsOutsideTheViewAndBeyondDrawDistance) {
    Fixture f;
    DrawBatcher batcher;
    batcher.clear();
    batcher.addRest(f.rock, at(0, 0, 10), glm::vec4(1), {});     // seen
    batcher.addRest(f.rock, at(0, 0, -10), glm::vec4(1), {});    // behind
    batcher.addRest(f.rock, at(0, 0, 0.2f), glm::vec4(1), {});   // straddles the near plane: kept
    batcher.addRest(f.tree, at(50, 0, 10), glm::vec4(1), {});    // left of a 90° view, but...
    batcher.addRest(f.tree, at(12.5f, 0, 10), glm::vec4(1), {}); // ...its sphere pokes in: kept
    batcher.addRest(f.rock, at(0, 0, 60), glm::vec4(1), {.maxDistanceMetres = 50.0f});  // too far
    batcher.addRest(f.rock, at(0, 0, 40), glm::vec4(1), {.maxDistanceMetres = 50.0f});  // near enough
    std::vector<GpuInstance> instances;
    std::vector<DrawRange> ranges;
    // The tree at x = 12.5 lies 2.5 / √2, about 1.8 m, outside the plane x = z, less than its 3 m
    // radius; the one at x = 50 is about 28 m outside. With the rocks behind and at 60 m that
    // makes three culled of seven.
    const int culled = batcher.collect(forwardFrustum(), {0, 0, 0}, false, instances, ranges);
    EXPECT_EQ(culled, 3);
    EXPECT_EQ(instances.size(), 4u);
}

TEST(DrawBatcher, ShadowPassLeavesOutFarCastersAndMainPassComesNearestFirst) {
    Fixture f;
    DrawBatcher batcher;
    batcher.clear();
    // Added out of order, so a sorted result cannot come from insertion order.
    for (float z : {30.0f, 10.0f, 60.0f, 20.0f, 5.0f, 50.0f, 40.0f, 15.0f}) batcher.addRest(f.rock, at(0, 0, z), glm::vec4(1), {});
    std::vector<GpuInstance> instances;
    std::vector<DrawRange> ranges;
    batcher.collect(forwardFrustum(), {0, 0, 0}, true, instances, ranges, 45.0f);
    EXPECT_EQ(instances.size(), 6u);  // 50 m and 60 m cast nothing
    instances.clear();
    ranges.clear();
    // The same 45 m limit is passed again to show that it binds the shadow pass only.
    batcher.collect(forwardFrustum(), {0, 0, 0}, false, instances, ranges, 45.0f);
    ASSERT_EQ(instances.size(), 8u);  // the main pass sees them all...
    for (std::size_t i = 1; i < instances.size(); ++i)
        EXPECT_LT(instances[i - 1].model[3].z, instances[i].model[3].z);  // ...nearest first
}

TEST(DrawBatcher, PaletteHoldsBindPoseOrGivenPose) {
    Fixture f;
    DrawBatcher batcher;
    batcher.clear();
    batcher.addRest(f.animal, at(5, 0, 0), glm::vec4(1), {});
    // Posed with only the root given: the other parts follow the root in their bind pose.
    std::vector<glm::mat4> rootOnly{at(0, 0, 7)};
    batcher.addPosed(f.animal, rootOnly, glm::vec4(1), {});
    auto palette = batcher.palette();
    ASSERT_EQ(palette.size(), 6u);
    // Entries 0 to 2 are the resting animal, 3 to 5 the posed one. Part 2 sits 2 m above its root,
    // so (5, 0, 0) gives (5, 2, 0) here and the root at (0, 0, 7) gives (0, 2, 7) in entry 5.
    EXPECT_EQ(glm::vec3(palette[2][3]), glm::vec3(5, 2, 0));
    EXPECT_EQ(glm::vec3(palette[3][3]), glm::vec3(0, 0, 7));
    EXPECT_EQ(glm::vec3(palette[5][3]), glm::vec3(0, 2, 7));
}

TEST(DrawBatcher, FullPaletteDropsAndCountsInsteadOfOverflowing) {
    Fixture f;
    DrawBatcher batcher;
    batcher.clear();
    // Rounds down to whole animals: one that lacks room for all three matrices is dropped
    // entirely, leaving any spare slots unused.
    const int fit = DrawBatcher::kMaxMatrices / 3;
    for (int i = 0; i < fit + 10; ++i) batcher.addRest(f.animal, at(0, 0, 10), glm::vec4(1), {});
    EXPECT_EQ(batcher.palette().size(), static_cast<std::size_t>(fit * 3));
    EXPECT_EQ(batcher.droppedInstances(), 10);
    batcher.clear();
    EXPECT_EQ(batcher.droppedInstances(), 0);
    EXPECT_TRUE(batcher.palette().empty());
}

TEST(DrawBatcher, GroupsOfMeshesNoLongerDrawnAreForgotten) {
    Fixture f;
    DrawBatcher batcher;
    batcher.clear();
    batcher.addRest(f.rock, at(0, 0, 10), glm::vec4(1), {});
    batcher.addRest(f.tree, at(0, 0, 10), glm::vec4(1), {});
    batcher.clear();
    batcher.addRest(f.tree, at(0, 0, 10), glm::vec4(1), {});
    batcher.clear();  // the rock group was empty last frame: gone
    // The tree group remains although clear() has just emptied it, because it was filled in the
    // frame before.
    EXPECT_EQ(batcher.groups().size(), 1u);
}
