// Values go in and come back exactly; kinds and ranges read as the game expects.

#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace sr {
namespace {

using testing::runSql;
using testing::TempDir;

constexpr std::int32_t kMinInt = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();

TEST(PrefsRoundTrip, OddKeysAndValuesSurviveAReopen) {
    TempDir dir;
    const std::string tenKilobytes(10 * 1024, 'k');
    // The explicit length of 10 keeps the whole literal: the constructor taking just a pointer
    // would stop at the NUL and leave the 3 bytes "nul".
    const std::string withNul("nul\0inside", 10);
    const std::string cases[] = {
        "TOTAL_COINS", "it's \"quoted\"", "100% 'sure'; DROP TABLE prefs; --", "savanne ü 草原 🦓",
        "",            tenKilobytes,       withNul,                               "%s%n\\x",
    };
    {
        // The inner scope destroys this store before the second one opens the same directory, so
        // the checks below read what reached the disk and not what the first object held in
        // memory.
        auto store = PrefsStore::open(dir.path());
        ASSERT_EQ(store->status(), PrefsOpenStatus::Ok);
        // Each value is derived from its own key, so a value returned for the wrong key shows up.
        // The empty key takes part too and is stored with "=v".
        for (const std::string& key : cases) store->setString(key, key + "=v");
        store->setInt("LIMITS_LOW", kMinInt);
        store->setInt("LIMITS_HIGH", kMaxInt);
    }
    auto store = PrefsStore::open(dir.path());
    ASSERT_EQ(store->status(), PrefsOpenStatus::Ok);
    for (const std::string& key : cases) {
        EXPECT_EQ(store->getString(key, "default"), key + "=v") << "key of " << key.size() << " bytes";
        EXPECT_EQ(store->kindOf(key), PrefKind::String);
    }
    EXPECT_EQ(store->getInt("LIMITS_LOW", 0), kMinInt);
    EXPECT_EQ(store->getInt("LIMITS_HIGH", 0), kMaxInt);
    // The 8 keys in the array are all different, so with the two limits the dump must hold 10
    // entries; a key that was dropped, or merged with another, would lower the count.
    EXPECT_EQ(store->dump().size(), std::size(cases) + 2);
}

// The same contract for the on-disk store and the in-memory one.
class PrefsKinds : public ::testing::TestWithParam<bool> {
protected:
    // The parameter picks the store: true opens one in dir_, false makes one in memory. GoogleTest
    // builds a new fixture for each test, so each starts with an empty directory, and the store a
    // test holds as a local is destroyed before dir_ is.
    std::unique_ptr<PrefsStore> makeStore() {
        return GetParam() ? PrefsStore::open(dir_.path()) : PrefsStore::inMemory();
    }
    TempDir dir_;
};

TEST_P(PrefsKinds, TheOtherKindOrAbsenceReadsAsTheDefault) {
    auto store = makeStore();
    EXPECT_EQ(store->getInt("TOTAL_COINS", 0), 0);
    EXPECT_EQ(store->getString("SHOW_ADS", "FALSE"), "FALSE");
    EXPECT_EQ(store->kindOf("TOTAL_COINS"), std::nullopt);

    store->setInt("TOTAL_COINS", 40);
    store->setString("SHOW_ADS", "TRUE");
    EXPECT_EQ(store->getString("TOTAL_COINS", "none"), "none");
    // The default of 7 is not 0, so text wrongly converted to the number 0 could not pass for a
    // default.
    EXPECT_EQ(store->getInt("SHOW_ADS", 7), 7);
    EXPECT_EQ(store->getInt("TOTAL_COINS", 0), 40);
    EXPECT_EQ(store->kindOf("TOTAL_COINS"), PrefKind::Int);

    // A later set of the other kind replaces both value and kind.
    store->setString("TOTAL_COINS", "lots");
    // A default of -1 tells a proper miss from the old integer 40 still being readable under this
    // key.
    EXPECT_EQ(store->getInt("TOTAL_COINS", -1), -1);
    EXPECT_EQ(store->getString("TOTAL_COINS", ""), "lots");
    EXPECT_EQ(store->kindOf("TOTAL_COINS"), PrefKind::String);
}

// Five sets touch four keys, so an overwrite must not add an entry. Keys go in out of order, and
// the one starting with byte 0xC3 must come last; a comparison of signed chars would treat that
// byte as negative and put it first.
TEST_P(PrefsKinds, DumpListsEveryEntrySortedByKeyBytes) {
    auto store = makeStore();
    store->setInt("UNLOCK_LEVELS", 3);
    store->setString("IS_GUN_1_UNLOCK", "TRUE");
    store->setInt("TOTAL_COINS", 20);
    store->setString("\xc3\xa9t\xc3\xa9", "high bytes sort last");
    store->setInt("TOTAL_COINS", 30);
    const std::vector<PrefEntry> entries = store->dump();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].key, "IS_GUN_1_UNLOCK");
    EXPECT_EQ(entries[0].kind, PrefKind::String);
    EXPECT_EQ(entries[0].stringValue, "TRUE");
    EXPECT_EQ(entries[1].key, "TOTAL_COINS");
    EXPECT_EQ(entries[1].kind, PrefKind::Int);
    EXPECT_EQ(entries[1].intValue, 30);
    EXPECT_EQ(entries[2].key, "UNLOCK_LEVELS");
    EXPECT_EQ(entries[3].key, "\xc3\xa9t\xc3\xa9");
}

INSTANTIATE_TEST_SUITE_P(DiskAndMemory, PrefsKinds, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "OnDisk" : "InMemory"; });

// Rows written by something other than the game (an older build, a hand
// edit): out-of-range integers clamp, values of the wrong storage type and
// unknown kinds read as the default.
TEST(PrefsStoredByOthers, OutOfRangeIntegersClampAndOddValuesReadAsDefault) {
    TempDir dir;
    // The store is destroyed within this statement, so runSql below works on the file with no
    // store open on it.
    PrefsStore::open(dir.path()).reset();  // creates the table
    // The columns are key, kind and value; kind 1 reads as Int and 2 as String. All rows go in as
    // one statement, so one bad row would reject them all, and the assertion would then print
    // SQLite's message.
    ASSERT_EQ(runSql(dir.db(),
                     "INSERT INTO prefs VALUES"
                     "('HUGE', 1, 5000000000), ('TINY', 1, -5000000000),"
                     "('EDGE_HIGH', 1, 2147483648), ('EDGE_LOW', 1, -2147483649),"
                     "('REAL_HUGE', 1, 1e30), ('REAL', 1, -2.75),"
                     "('TEXT_AS_INT', 1, '12'), ('NULL_INT', 1, NULL),"
                     "('BLOB_AS_STRING', 2, x'414243'), ('NUMBER_AS_STRING', 2, 5),"
                     "('ODD_KIND', 7, 5)"),
              "");
    auto store = PrefsStore::open(dir.path());
    ASSERT_EQ(store->status(), PrefsOpenStatus::Ok);
    // EDGE_HIGH is one above kMaxInt and EDGE_LOW one below kMinInt, the nearest values that must
    // clamp. REAL drops its fraction toward zero, so -2.75 gives -2 where rounding down would give
    // -3. The -99 is the default passed in the loop; no row stores it, so it marks a row that was
    // not read as an integer.
    const struct {
        const char* key;
        std::int32_t expected;
    } ints[] = {
        {"HUGE", kMaxInt},     {"TINY", kMinInt}, {"EDGE_HIGH", kMaxInt},  {"EDGE_LOW", kMinInt},
        {"REAL_HUGE", kMaxInt}, {"REAL", -2},     {"TEXT_AS_INT", -99},    {"NULL_INT", -99},
        {"ODD_KIND", -99},
    };
    for (const auto& c : ints) EXPECT_EQ(store->getInt(c.key, -99), c.expected) << c.key;
    EXPECT_EQ(store->getString("BLOB_AS_STRING", "def"), "def");
    EXPECT_EQ(store->getString("NUMBER_AS_STRING", "def"), "def");
    EXPECT_EQ(store->kindOf("ODD_KIND"), std::nullopt);
    EXPECT_EQ(store->dump().size(), 10u);  // every row but the one of unknown kind

    // Setting such a key stores it properly again.
    store->setInt("HUGE", 5);
    EXPECT_EQ(store->getInt("HUGE", 0), 5);
}

TEST(PrefsGlobal, TheGameStoreIsInMemoryUntilTheAppInstallsOne) {
    // Installing null first drops whatever store an earlier test in this process may have
    // installed, so the test does not depend on run order.
    Prefs::install(nullptr);
    Prefs::get().setInt("TOTAL_COINS", 10);
    EXPECT_EQ(Prefs::get().status(), PrefsOpenStatus::InMemory);
    EXPECT_EQ(Prefs::get().getInt("TOTAL_COINS", 0), 10);

    TempDir dir;
    Prefs::install(PrefsStore::open(dir.path()));
    EXPECT_EQ(Prefs::get().status(), PrefsOpenStatus::Ok);
    // The 10 coins set before belong to the in-memory store; installing another store does not
    // carry them over.
    EXPECT_EQ(Prefs::get().getInt("TOTAL_COINS", 0), 0);
    Prefs::install(nullptr);  // closes the file before the dir goes
}

}  // namespace
}  // namespace sr
