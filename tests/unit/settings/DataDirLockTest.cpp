// One copy of the game per data dir: the lock on savanna-rider.lock.

#include "SettingsTestSupport.h"

#include "platform/settings/DataDirLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

namespace sr {
namespace {

namespace fs = std::filesystem;
using settings::DataDirClaim;
using settings::DataDirLock;
using testing::PermissionsBind;
using testing::readBytes;
using testing::TempDir;

fs::path lockFile(const TempDir& dir) { return dir.path() / DataDirLock::kFileName; }

// The lock lives as long as the DataDirLock object that holds it, and a move hands it on with no
// gap in which another claim could succeed.
TEST(DataDirLock, OneHolderAtATimeUntilItGoes) {
    TempDir dir;
    {
        DataDirLock first = DataDirLock::claim(dir.path());
        ASSERT_EQ(first.state(), DataDirClaim::Held);
        EXPECT_TRUE(first.holdsFile(lockFile(dir)));
        // This claim comes from the same process and is still refused, so the lock belongs to the
        // holder and not to the process. The refused temporary is destroyed at the end of the
        // line, and that must not free the first holder's lock.
        EXPECT_EQ(DataDirLock::claim(dir.path()).state(), DataDirClaim::InUse);
        DataDirLock moved = std::move(first);
        EXPECT_EQ(DataDirLock::claim(dir.path()).state(), DataDirClaim::InUse) << "a move released the lock";
    }
    // Both objects have left the scope, which frees the lock but leaves its file for the next
    // claim to use again.
    EXPECT_EQ(DataDirLock::claim(dir.path()).state(), DataDirClaim::Held);
    EXPECT_TRUE(fs::is_regular_file(lockFile(dir))) << "the lock file is kept";
}

// A copy killed outright never leaves the dir locked.
// Someone deletes (or replaces) the lock file while a game holds it: the
// next claim makes a new file and locks it, but the dir itself is still
// held, so it is still the second copy.
TEST(DataDirLock, ADeletedOrReplacedLockFileStillKeepsASecondCopyOut) {
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced" : "deleted");
        TempDir dir;
        DataDirLock first = DataDirLock::claim(dir.path());
        ASSERT_EQ(first.state(), DataDirClaim::Held);
        fs::remove(lockFile(dir));
        if (replaced) testing::writeBytes(lockFile(dir), "");
        EXPECT_EQ(DataDirLock::claim(dir.path()).state(), DataDirClaim::InUse);
        EXPECT_EQ(DataDirLock::claim(dir.path()).state(), DataDirClaim::InUse) << "the failed claim left a lock behind";
    }
}

// A copy killed outright never leaves the dir locked.
TEST(DataDirLock, AKilledHolderReleasesIt) {
    TempDir dir;
    // The pipe orders the two processes: the parent must not try its claim before the child
    // reports having made its own.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        DataDirLock lock = DataDirLock::claim(dir.path());
        const char held = lock.state() == DataDirClaim::Held ? 'y' : 'n';
        if (write(ready[1], &held, 1) != 1) _exit(1);
        // The child sleeps holding the lock until SIGKILL ends it. No destructor runs then, so the
        // release has to come from the kernel closing its descriptors.
        pause();
        _exit(0);
    }
    // With the parent's copy of the write end closed, the read below returns 0 instead of blocking
    // if the child dies before reporting.
    close(ready[1]);
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    close(ready[0]);
    EXPECT_EQ(held, 'y');
    EXPECT_EQ(DataDirLock::claim(dir.path()).state(), DataDirClaim::InUse);
    kill(pid, SIGKILL);
    // Waiting until the child is gone makes sure its descriptors are closed; a claim made straight
    // after kill() could still find the lock held.
    waitpid(pid, nullptr, 0);
    EXPECT_EQ(DataDirLock::claim(dir.path()).state(), DataDirClaim::Held);
}

TEST(DataDirLock, ClaimingTouchesNothingButTheLockFile) {
    TempDir dir;
    {
        // The inner scope closes the store before the listing, so its files are at rest when they
        // are read.
        auto store = PrefsStore::open(dir.path());
        store->setInt("TOTAL_COINS", 40);
    }
    std::map<std::string, std::string> before;
    for (const auto& e : fs::directory_iterator(dir.path())) before[e.path().filename().string()] = readBytes(e.path());
    DataDirLock first = DataDirLock::claim(dir.path());
    // The second claim is refused; the comparison covers what a refused claim does to the dir as
    // well as a successful one.
    DataDirLock second = DataDirLock::claim(dir.path());
    std::map<std::string, std::string> after;
    for (const auto& e : fs::directory_iterator(dir.path())) after[e.path().filename().string()] = readBytes(e.path());
    // The one allowed difference is a new lock file with no content. The maps compare names and
    // bytes, so an added, lost or altered file would show.
    before[DataDirLock::kFileName] = "";
    EXPECT_TRUE(after == before);
}

TEST(DataDirLock, CreatesAMissingDataDir) {
    TempDir dir;
    // Two missing levels, so the parent has to be created as well as the dir itself.
    DataDirLock lock = DataDirLock::claim(dir.path() / "share" / "savanna-rider");
    EXPECT_EQ(lock.state(), DataDirClaim::Held);
}

// A link or pipe where the lock file goes is moved aside, not followed: the
// link's target is never created.
TEST(DataDirLock, AnOddLockFileIsMovedAsideUnfollowed) {
    for (const bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "named pipe" : "dangling link");
        TempDir dir;
        TempDir elsewhere;
        if (pipe) {
            ASSERT_EQ(mkfifo(lockFile(dir).c_str(), 0600), 0);
        } else {
            fs::create_symlink(elsewhere.path() / "target", lockFile(dir));
        }
        DataDirLock lock = DataDirLock::claim(dir.path());
        EXPECT_EQ(lock.state(), DataDirClaim::Held);
        // symlink_status looks at the entry itself; a plain status would follow a link and could
        // accept one that leads to a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lockFile(dir))));
        EXPECT_FALSE(fs::exists(fs::symlink_status(elsewhere.path() / "target")));
        EXPECT_EQ(testing::filesStartingWith(dir.path(), std::string(DataDirLock::kFileName) + ".corrupt-").size(), 1u);
    }
}

class DataDirLockReadOnly : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the body from running for a user whom permission bits do not
        // restrain, such as root, where the refusals expected below would not occur.
        if (!binding_.active()) GTEST_SKIP() << "file permissions cannot be made to bind here";
    }
    PermissionsBind binding_;
    TempDir dir_;
};

// Where nothing can be written no lock is needed; a lock file an earlier run
// left still locks (flock needs no write access).
TEST_F(DataDirLockReadOnly, NeedsNoLockWhereNothingCanBeWrittenButUsesOneLeftThere) {
    // 0555 lets the dir be listed and entered but refuses new entries, so no lock file can be
    // made.
    fs::permissions(dir_.path(), fs::perms(0555));
    DataDirLock none = DataDirLock::claim(dir_.path());
    EXPECT_EQ(none.state(), DataDirClaim::NotNeeded);
    EXPECT_EQ(none.detail(), "");
    EXPECT_FALSE(fs::exists(lockFile(dir_)));

    // Write access comes back just long enough to lay down a lock file; then both the file and the
    // dir are made read-only.
    fs::permissions(dir_.path(), fs::perms::owner_all);
    testing::writeBytes(lockFile(dir_), "");
    fs::permissions(lockFile(dir_), fs::perms(0444));
    fs::permissions(dir_.path(), fs::perms(0555));
    DataDirLock held = DataDirLock::claim(dir_.path());
    EXPECT_EQ(held.state(), DataDirClaim::Held);
    // The lock on the read-only file is a real one: a second claim is refused while the first
    // object lives.
    EXPECT_EQ(DataDirLock::claim(dir_.path()).state(), DataDirClaim::InUse);
}

}  // namespace
}  // namespace sr
