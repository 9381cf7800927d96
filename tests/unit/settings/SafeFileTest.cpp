// The small settings files' writer: a link at the file's name is kept (its
// target written) or replaced as the caller asks, never left half-way; a
// damaged file moved aside never lands on anything already there, a
// dangling link included.
#include <gtest/gtest.h>

#include <filesystem>

#include "SettingsTestSupport.h"
#include "platform/settings/SafeFile.h"

namespace sr::settings {
namespace {

namespace fs = std::filesystem;
using sr::testing::readBytes;
using sr::testing::TempDir;
using sr::testing::writeBytes;

TEST(SafeFile, ALinkAtTheNameIsKeptOrReplacedAsTheRulesSay) {
    for (bool keepLink : {true, false}) {
        SCOPED_TRACE(keepLink ? "keep the link" : "replace the link");
        TempDir dir;
        const fs::path file = dir.path() / "book.json", target = dir.path() / "elsewhere.json";
        writeBytes(target, "old");
        fs::create_symlink(target.filename(), file);

        ASSERT_EQ(writeFileAtomically(file, "new", {.keepLink = keepLink}), std::nullopt);

        EXPECT_EQ(fs::is_symlink(fs::symlink_status(file)), keepLink);
        EXPECT_EQ(readBytes(file), "new");
        EXPECT_EQ(readBytes(target), keepLink ? "new" : "old");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2) << "no temp file";
    }
}

TEST(SafeFile, ADamagedFileIsMovedAsideNeverOverWhatIsAlreadyThere) {
    TempDir dir;
    const fs::path file = dir.path() / "book.json";
    writeBytes(file, "first");
    const fs::path first = moveAsideDamaged(file);
    ASSERT_FALSE(first.empty());
    writeBytes(file, "second");
    const fs::path planted = first.string() + "-1";  // the next name within the same second
    fs::create_symlink(dir.path() / "nowhere", planted);

    const fs::path second = moveAsideDamaged(file);

    ASSERT_FALSE(second.empty());
    EXPECT_NE(second, first);
    EXPECT_EQ(readBytes(first), "first");
    EXPECT_EQ(readBytes(second), "second");
    EXPECT_NE(second, planted);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(planted)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
}

}  // namespace
}  // namespace sr::settings
