/*
 * Builds the animals by name and checks their rig, orientation, real-world size, relative size and
 * dependence on the seed. Most cases loop over testing::animalNames() and build through animal(),
 * then measure bounding boxes and pivots in metres, with Y up, +Z forward and the ground at zero.
 * Names serve as keys in the tables here, so a new animal needs a size row and, if it has no neck
 * or tail, an exception too.
 */
#include <algorithm>
#include <map>
#include <set>

#include "ArtTestSupport.h"
#include "content/art/Species.h"

namespace sr::art {
namespace {

using testing::partBounds;
using testing::partOrigin;

// An unknown name records a failure and gives an empty model, since dereferencing an empty
// optional would be undefined.
render::Model animal(std::string_view name, std::uint64_t seed = 1) {
    auto model = buildAnimal(name, seed);
    EXPECT_TRUE(model.has_value()) << name;
    return model ? *model : render::Model{};
}

TEST(Species, EveryNameBuildsASoundModelOfThatName) {
    for (std::string_view name : testing::animalNames()) {
        const render::Model m = animal(name);
        EXPECT_EQ(m.name, name);
        testing::expectSoundModel(m);
        const int tris = triangleCount(m);
        // The lower limit catches an animal that lost much of its shape, the upper one keeps it
        // cheap to draw.
        EXPECT_GE(tris, 300) << name;
        EXPECT_LE(tris, 1500) << name;
    }
}

// Accepted names mix their capitals, Zebra but cheetah, lioness and crocodile, so lookup must not
// fold case, trim spaces or match a similar spelling.
TEST(Species, NamesAreExactAndCaseSensitive) {
    for (const char* wrong : {"zebra", "Cheetah", "Lioness", "Crocodile", "dromader", "Dromedary", "", "Lion", "Zebra "}) {
        EXPECT_FALSE(buildAnimal(wrong).has_value()) << '"' << wrong << '"';
    }
}

TEST(Species, PartsAreNamedAndJointedForAnimation) {
    // These have a head but no separate neck part, so animation code cannot count on finding one.
    const std::set<std::string_view> withoutNeck = {"Elephant", "Hippo", "Gorilla", "crocodile"};
    for (std::string_view name : testing::animalNames()) {
        const render::Model m = animal(name);
        ASSERT_EQ(m.parts.front().name, "body") << name;
        for (const char* part : {"head", "leg_fl", "leg_fr", "leg_bl", "leg_br"}) {
            EXPECT_GE(findPart(m, part), 0) << name << " lacks " << part;
        }
        // Comparing the two truths catches an unexpected neck as well as a missing one.
        EXPECT_EQ(findPart(m, "neck") >= 0, !withoutNeck.contains(name)) << name;
        EXPECT_EQ(findPart(m, "tail") >= 0, name != "Gorilla") << name;

        // Legs hang from a pivot at the top (shoulder/hip) down to the ground,
        // left legs on -X, front legs ahead of the hind legs.
        for (const char* leg : {"leg_fl", "leg_fr", "leg_bl", "leg_br"}) {
            const int index = findPart(m, leg);
            const Bounds b = partBounds(m, index);
            const glm::vec3 pivot = partOrigin(m, leg);
            EXPECT_NEAR(b.min.y, 0.0f, 0.03f) << name << " " << leg << " reaches the ground";
            // Rotation happens about the pivot, so it must be high on the leg: a leg topping out
            // at 0.8 m needs it above 0.6 m.
            EXPECT_GT(pivot.y, 0.75f * b.max.y) << name << " " << leg << " pivots at its top";
            // Parent 0 is the body, so the legs follow it and not one another.
            EXPECT_EQ(m.parts[static_cast<std::size_t>(index)].parent, 0) << name << " " << leg;
            // Character 5 is the side letter: 'l' in "leg_fl", 'r' in "leg_fr".
            EXPECT_EQ(pivot.x < 0.0f, leg[5] == 'l') << name << " " << leg;
        }
        EXPECT_GT(partOrigin(m, "leg_fl").z, partOrigin(m, "leg_bl").z) << name;
    }
}

TEST(Species, FaceForwardWithTheOriginOnTheGroundBetweenTheFeet) {
    for (std::string_view name : testing::animalNames()) {
        const render::Model m = animal(name);
        const Bounds all = modelBounds(m);
        const Bounds body = partBounds(m, 0);
        const Bounds head = partBounds(m, findPart(m, "head"));
        EXPECT_NEAR(all.min.y, 0.0f, 0.03f) << name;
        EXPECT_GT(head.centre().z, body.centre().z) << name << " head toward +Z";
        // The gorilla has no tail, and its negative index must not reach partBounds.
        if (findPart(m, "tail") >= 0) { EXPECT_LT(partBounds(m, findPart(m, "tail")).centre().z, body.centre().z) << name; }
        glm::vec3 feet(0.0f);
        // Weighting four pivots by a quarter gives their mean.
        for (const char* leg : {"leg_fl", "leg_fr", "leg_bl", "leg_br"}) feet += partOrigin(m, leg) * 0.25f;
        EXPECT_NEAR(feet.x, 0.0f, 1e-4f) << name << " symmetric";
        // The origin need not be exactly midway: on an animal 4 m long the mean pivot may be just
        // under 1 m off.
        EXPECT_LT(std::fabs(feet.z), 0.25f * all.size().z) << name << " origin between the feet";
        EXPECT_NEAR(all.centre().x, 0.0f, 0.05f) << name;
    }
}

TEST(Species, RealWorldSizes) {
    struct Size { float minHeight, maxHeight, minLength, maxLength; };
    // Overall height (to the top of the head, horns or ears) and length, metres.
    const std::map<std::string_view, Size> expected = {
        {"Zebra", {1.8f, 2.3f, 2.2f, 3.0f}},     {"Buffalo", {1.4f, 1.9f, 2.6f, 3.4f}},
        {"cheetah", {0.8f, 1.1f, 1.6f, 2.3f}},   {"Giraffe", {4.6f, 5.4f, 2.2f, 3.2f}},
        {"Rhino", {1.6f, 2.1f, 3.2f, 4.2f}},     {"lioness", {1.0f, 1.3f, 2.2f, 2.9f}},
        {"Gazelle", {0.9f, 1.5f, 0.9f, 1.4f}},   {"Gorilla", {1.3f, 1.8f, 0.8f, 1.4f}},
        {"Elephant", {3.2f, 3.9f, 4.0f, 5.2f}},  {"Hyena", {0.9f, 1.2f, 1.3f, 1.9f}},
        {"crocodile", {0.4f, 0.7f, 3.8f, 4.8f}}, {"Tiger", {1.0f, 1.4f, 2.6f, 3.3f}},
        {"Hippo", {1.4f, 1.9f, 3.5f, 4.5f}},     {"Dromader", {2.2f, 2.8f, 2.4f, 3.1f}},
    };
    for (std::string_view name : testing::animalNames()) {
        const Bounds b = modelBounds(animal(name));
        // at() throws for a name without a row, so an animal missing from the table fails the test
        // instead of being skipped.
        const Size& s = expected.at(name);
        // The top alone gives the height, because the feet stand at zero.
        EXPECT_GE(b.max.y, s.minHeight) << name;
        EXPECT_LE(b.max.y, s.maxHeight) << name;
        EXPECT_GE(b.size().z, s.minLength) << name;
        EXPECT_LE(b.size().z, s.maxLength) << name;
    }
    // Shoulder heights (top of the body part) of the three the brief sizes by.
    EXPECT_NEAR(partBounds(animal("Elephant"), 0).max.y, 3.2f, 0.25f);
    // The body part leaves out head and horns, so this allows 0.7 to 0.9 m while the overall
    // height may reach 1.5 m.
    EXPECT_NEAR(partBounds(animal("Gazelle"), 0).max.y, 0.8f, 0.1f);
}

TEST(Species, TallestBiggestAndSmallestAreTheRightOnes) {
    std::map<std::string_view, Bounds> bounds;
    for (std::string_view name : testing::animalNames()) bounds[name] = modelBounds(animal(name));
    // This is the volume of the bounding box, not of the flesh, so horns, tail and long legs count
    // towards it.
    auto volume = [](const Bounds& b) { return b.size().x * b.size().y * b.size().z; };
    for (std::string_view name : testing::animalNames()) {
        // The giraffe is left out because it cannot be lower than itself; the elephant is skipped
        // below for the same reason.
        if (name != "Giraffe") { EXPECT_LT(bounds[name].max.y, bounds["Giraffe"].max.y) << name; }
        if (name != "Elephant") { EXPECT_LT(volume(bounds[name]), volume(bounds["Elephant"])) << name; }
    }
    // The gazelle is the small one of the plains game and smaller than any big animal.
    for (std::string_view bigger : {"Zebra", "Buffalo", "Giraffe", "Rhino", "Elephant", "Hippo", "Dromader", "Tiger"}) {
        // Less than half the volume, so a gazelle merely a little smaller fails.
        EXPECT_LT(volume(bounds["Gazelle"]), volume(bounds[bigger]) * 0.5f) << bigger;
    }
    EXPECT_LT(bounds["crocodile"].max.y, bounds["Gazelle"].max.y) << "the crocodile is long and low";
}

TEST(Species, SameSeedSameMeshAndSeedsVaryOnlyTheDetails) {
    for (std::string_view name : testing::animalNames()) {
        const render::Model a = animal(name, 5), b = animal(name, 5), c = animal(name, 6);
        EXPECT_TRUE(testing::sameMeshes(a, b)) << name;
        // Fatal on mismatch, because the loop below indexes both part lists together.
        ASSERT_EQ(a.parts.size(), c.parts.size()) << name;
        for (std::size_t i = 0; i < a.parts.size(); ++i) { EXPECT_EQ(a.parts[i].name, c.parts[i].name); }
        // One differing mesh is enough; the part names and their order must stay, since animation
        // finds parts by name.
        EXPECT_FALSE(testing::sameMeshes(a, c)) << name << ": a new seed gives a new variation";
    }
}

}  // namespace
}  // namespace sr::art
