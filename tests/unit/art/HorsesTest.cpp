/*
 * Measures the ridden horses as built: rig, size and triangle count per coat, colour differences
 * between coats, the mapping of mount numbers, and the joint between rider and saddle. Part names
 * go through findPart, and the index it gives leads to bounds, pivots and parent links. The cases
 * share no state, so their order does not matter.
 */
#include <set>

#include "ArtTestSupport.h"
#include "content/art/Horses.h"
#include "content/art/Rider.h"

namespace sr::art {
namespace {

using testing::partBounds;

/// Mean colour of a part: what the eye reads as the coat.
glm::vec3 meanColor(const render::Model& m, const char* part) {
    // The tests read a negative index as a missing part, and this cast would turn one into a huge
    // index, so pass a part the model has.
    const auto& colors = m.parts[static_cast<std::size_t>(findPart(m, part))].mesh.colors;
    glm::vec3 sum(0.0f);
    for (const glm::vec4& c : colors) sum += glm::vec3(c);
    // Without vertex colours the result is black, not the NaN of zero divided by zero.
    return colors.empty() ? sum : sum / static_cast<float>(colors.size());
}

TEST(Horses, EightSaddledHorsesWithTheRigOfTheAnimals) {
    std::set<std::string> names;
    for (HorseCoat coat : kHorseCoats) {
        const render::Model m = buildHorse(coat);
        testing::expectSoundModel(m);
        names.insert(m.name);
        EXPECT_EQ(m.name, horseCoatName(coat));
        EXPECT_EQ(m.parts.front().name, "body");
        for (const char* part : {"neck", "head", "leg_fl", "leg_fr", "leg_bl", "leg_br", "tail", "saddle"}) {
            EXPECT_GE(findPart(m, part), 0) << m.name << " lacks " << part;
        }
        const Bounds all = modelBounds(m);
        EXPECT_NEAR(all.min.y, 0.0f, 0.03f) << m.name;
        // Part 0 is the body, as checked above; its top may lie between 1.5 and 1.7 m.
        EXPECT_NEAR(partBounds(m, 0).max.y, 1.6f, 0.1f) << m.name << " at the withers";
        EXPECT_GT(partBounds(m, findPart(m, "head")).centre().z, partBounds(m, 0).centre().z) << m.name;
        EXPECT_LE(triangleCount(m), 2500) << m.name;
    }
    // The set drops repeats: two of eight coats sharing a name would leave seven.
    EXPECT_EQ(names.size(), 8u);
}

TEST(Horses, CoatsAreToldApart) {
    // Body, mane/tail and lower-leg colours together: every pair of coats
    // differs clearly in at least one of them.
    std::vector<std::pair<std::string, std::array<glm::vec3, 3>>> looks;
    for (HorseCoat coat : kHorseCoats) {
        const render::Model m = buildHorse(coat);
        looks.push_back({m.name, {meanColor(m, "body"), meanColor(m, "tail"), meanColor(m, "leg_bl")}});
    }
    for (std::size_t i = 0; i < looks.size(); ++i) {
        // Starting at i + 1 meets each pair once: 28 pairs for eight coats.
        for (std::size_t j = i + 1; j < looks.size(); ++j) {
            float largest = 0.0f;
            for (int k = 0; k < 3; ++k) {
                const glm::vec3 d = glm::abs(looks[i].second[static_cast<std::size_t>(k)] - looks[j].second[static_cast<std::size_t>(k)]);
                // Channel differences are summed per part and the best part counts. Tails 0.03
                // apart in red, green and blue give 0.09, which passes even if body and legs
                // match.
                largest = std::max(largest, d.x + d.y + d.z);
            }
            EXPECT_GT(largest, 0.06f) << looks[i].first << " vs " << looks[j].first;
        }
    }
}

TEST(Horses, TheSaddlePivotIsTheSeatOnTopOfTheBack) {
    const render::Model m = buildHorse(HorseCoat::Bay);
    const glm::vec3 seat = testing::partOrigin(m, "saddle");
    // Exact equality: the pivot and the published seat must be the same floats.
    EXPECT_EQ(seat, horseSeatPosition());
    EXPECT_EQ(m.parts[static_cast<std::size_t>(findPart(m, "saddle"))].parent, 0);
    EXPECT_NEAR(seat.y, partBounds(m, 0).max.y, 0.12f);
    EXPECT_GT(seat.z, partOrigins(m)[static_cast<std::size_t>(findPart(m, "leg_bl"))].z);
    EXPECT_LT(seat.z, partOrigins(m)[static_cast<std::size_t>(findPart(m, "leg_fl"))].z);
}

// Numbers count from 1; those below give the first coat, those above 8 the last.
TEST(Horses, MountNumbersFollowTheCarouselAndClamp) {
    EXPECT_EQ(buildMountHorse(1).name, "Bay");
    EXPECT_EQ(buildMountHorse(8).name, "Dun");
    EXPECT_EQ(buildMountHorse(0).name, "Bay");
    EXPECT_EQ(buildMountHorse(-5).name, "Bay");
    EXPECT_EQ(buildMountHorse(99).name, "Dun");
}

TEST(Horses, TheRiderMountsOnTheSaddle) {
    const render::Model horse = buildHorse(HorseCoat::Grey);
    const render::Model rider = buildRider();
    const render::Model both = mountRider(horse, rider);
    // Fatal on mismatch, because riderRoot indexes this list below.
    ASSERT_EQ(both.parts.size(), horse.parts.size() + rider.parts.size());
    testing::expectSoundModel(both);
    // The horse's parts keep their places in front, so the rider's first part sits at the horse's
    // part count.
    const std::size_t riderRoot = horse.parts.size();
    EXPECT_EQ(both.parts[riderRoot].parent, findPart(horse, "saddle"));
    // The rider's boots hang down the horse's sides, not through its back.
    const Bounds leg = partBounds(both, findPart(both, "leg_l"));
    EXPECT_LT(leg.min.y, horseSeatPosition().y - 0.5f);
    // Left is -X, so the leg must reach over 0.3 m out from the middle.
    EXPECT_LT(leg.min.x, -0.3f);
}

}  // namespace
}  // namespace sr::art
