// Values go in and come back exactly, through the disk and back again.

#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace sr {
namespace {

using testing::TempDir;

TEST(PrefsRoundTrip, OddKeysAndValuesSurviveAReopen) {
    TempDir dir;
    const std::string tenKilobytes(10 * 1024, 'k');
    const std::string withNul("nul\0inside", 10);
    const std::string cases[] = {
        "TOTAL_COINS", "it's \"quoted\"", "100% 'sure'; DROP TABLE prefs; --", "savanne ü 草原 🦓",
        "",            tenKilobytes,       withNul,                               "%s%n\\x",
    };
    {
        auto store = PrefsStore::open(dir.path());
        ASSERT_EQ(store->status(), PrefsOpenStatus::Ok);
        for (const std::string& key : cases) store->setString(key, key + "=v");
        store->setInt("LIMITS_LOW", std::numeric_limits<std::int32_t>::min());
        store->setInt("LIMITS_HIGH", std::numeric_limits<std::int32_t>::max());
    }
    auto store = PrefsStore::open(dir.path());
    ASSERT_EQ(store->status(), PrefsOpenStatus::Ok);
    for (const std::string& key : cases) {
        EXPECT_EQ(store->getString(key, "default"), key + "=v") << "key of " << key.size() << " bytes";
        EXPECT_EQ(store->kindOf(key), PrefKind::String);
    }
    EXPECT_EQ(store->getInt("LIMITS_LOW", 0), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store->getInt("LIMITS_HIGH", 0), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store->dump().size(), std::size(cases) + 2);
}

}  // namespace
}  // namespace sr
