// The horses' Hunter-mode traits: every mount has a row that follows the
// carousel's coats, no horse is best at everything, a mount number outside
// 1..8 rides as mount 1 (as the hunt shows it), and the mount screen's
// words for how far the hooves carry.
#include <gtest/gtest.h>

#include <algorithm>

#include "menus/MountTraitsPanel.h"
#include "run/MountTraits.h"

namespace sr::game {
namespace {

TEST(MountTraits, EveryMountDiffersAndNoneIsBestAtEverything) {
    EXPECT_EQ(mountTraits(1).coat, "Bay");
    EXPECT_EQ(mountTraits(8).coat, "Dun");
    for (int outside : {0, -3, 9, 1000}) EXPECT_EQ(&mountTraits(outside), &mountTraits(1)) << outside;
    // The Bay rides as Classic's horse does.
    EXPECT_EQ(mountTraits(1).gallopMetresPerSecond, 10.5f);
    EXPECT_EQ(mountTraits(1).noise, 1.0f);
    for (const MountTraits& t : kMountTraits) {
        SCOPED_TRACE(std::string(t.coat));
        // Always a gallop the animals hear as one (over 7 m/s), some breath, some sound.
        EXPECT_GT(t.gallopMetresPerSecond, 7.0f);
        EXPECT_GT(t.staminaSeconds, 0.0f);
        EXPECT_GT(t.noise, 0.0f);
        const bool fastest = std::none_of(kMountTraits.begin(), kMountTraits.end(), [&](const MountTraits& o) {
            return o.gallopMetresPerSecond > t.gallopMetresPerSecond;
        });
        const bool longest = std::none_of(kMountTraits.begin(), kMountTraits.end(),
                                          [&](const MountTraits& o) { return o.staminaSeconds > t.staminaSeconds; });
        const bool quietest = std::none_of(kMountTraits.begin(), kMountTraits.end(),
                                           [&](const MountTraits& o) { return o.noise < t.noise; });
        EXPECT_FALSE(fastest && longest && quietest);
    }
}

TEST(MountTraits, TheScreensWordsForTheHooves) {
    const std::pair<float, const char*> cases[] = {{0.7f, "Very quiet"}, {0.8f, "Quiet"}, {0.9f, "Quiet"},
                                                   {1.0f, "Average"},    {1.1f, "Loud"},  {1.25f, "Very loud"}};
    for (const auto& [noise, words] : cases) EXPECT_STREQ(MountTraitsPanel::noiseWords(noise), words) << noise;
}

}  // namespace
}  // namespace sr::game
