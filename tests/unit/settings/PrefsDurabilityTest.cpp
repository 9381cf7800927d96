// A set is on disk when it returns, for the price of one sync.

#include "SettingsTestSupport.h"

#include "platform/settings/PrefsDatabase.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>

namespace sr {
namespace {

using testing::TempDir;

// Reads whole int32 values from a pipe until `wanted` more arrive (all, when
// negative) or it closes; `last` becomes the last one read, `count` counts them.
void readReports(int fd, int wanted, std::int32_t& last, int& count) {
    for (int got = 0; wanted < 0 || got < wanted; ++got) {
        std::int32_t value = 0;
        std::size_t filled = 0;
        while (filled < sizeof value) {
            const ssize_t n = read(fd, reinterpret_cast<char*>(&value) + filled, sizeof value - filled);
            if (n <= 0) return;
            filled += static_cast<std::size_t>(n);
        }
        last = value;
        ++count;
    }
}

void spinMicroseconds(int us) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(us);
    while (std::chrono::steady_clock::now() < until) {
    }
}

// A child keeps raising the balance and reports each value once setInt has
// returned; the parent kills it at a random moment. Whatever was reported
// must be on disk; the set in flight may or may not be.
TEST(PrefsDurability, AReturnedSetSurvivesSigkillAtAnyMoment) {
    TempDir dir;
    std::mt19937 random(20240611);
    std::int32_t balance = 0;
    std::int32_t lastSetString = 0;  // LAST_SET as the previous round found it
    for (int round = 0; round < 30; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            auto store = PrefsStore::open(dir.path());
            if (store->status() != PrefsOpenStatus::Ok) _exit(3);
            for (std::int32_t value = store->getInt("TOTAL_COINS", 0) + 1;; ++value) {
                store->setInt("TOTAL_COINS", value);
                store->setString("LAST_SET", std::to_string(value));
                if (write(fds[1], &value, sizeof value) != sizeof value) _exit(4);
            }
        }
        close(fds[1]);
        std::int32_t reported = balance;  // the child's first value is balance + 1
        int reports = 0;
        readReports(fds[0], std::uniform_int_distribution<int>(0, 12)(random), reported, reports);
        spinMicroseconds(std::uniform_int_distribution<int>(0, 600)(random));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, code " << WEXITSTATUS(status);
        readReports(fds[0], -1, reported, reports);  // what it managed to report before dying
        close(fds[0]);

        auto store = PrefsStore::open(dir.path());
        ASSERT_EQ(store->status(), PrefsOpenStatus::Ok) << "round " << round;
        const std::int32_t stored = store->getInt("TOTAL_COINS", 0);
        EXPECT_GE(stored, reported) << "round " << round << ": a set that had returned was lost";
        EXPECT_LE(stored, reported + 1) << "round " << round;
        // LAST_SET is written after the balance, so it may trail it by the one set in flight.
        const std::int32_t lastString = std::stoi(store->getString("LAST_SET", "0"));
        EXPECT_GE(lastString, reports > 0 ? reported : lastSetString) << "round " << round;
        balance = stored;
        lastSetString = lastString;
    }
}

TEST(PrefsDurability, EverySetCostsExactlyOneSync) {
    TempDir dir;
    for (int run = 0; run < 2; ++run) {  // a fresh file, then one with a log left by the last run
        auto store = PrefsStore::open(dir.path());
        ASSERT_EQ(store->status(), PrefsOpenStatus::Ok);
        for (int i = 0; i < 40; ++i) {
            const std::uint64_t before = store->syncCount();
            if (i % 2) {
                store->setInt("TOTAL_COINS", i);
            } else {
                store->setString("IS_GUN_" + std::to_string(i % 8 + 1) + "_UNLOCK", "TRUE " + std::to_string(i));
            }
            ASSERT_EQ(store->syncCount() - before, 1u) << "run " << run << ", set " << i;
        }
        // Writing what is already stored changes no page: nothing to sync.
        const std::uint64_t before = store->syncCount();
        store->setInt("TOTAL_COINS", 39);
        EXPECT_EQ(store->syncCount() - before, 0u);
        EXPECT_EQ(store->getInt("TOTAL_COINS", 0), 39);
    }
    auto memory = PrefsStore::inMemory();
    memory->setInt("TOTAL_COINS", 1);
    EXPECT_EQ(memory->syncCount(), 0u);
}

// The log is checkpointed and reused, not grown without end, and nothing is
// lost on the way.
TEST(PrefsDurability, TheLogStaysBoundedOverManySets) {
    TempDir dir;
    const int sets = settings::PrefsDatabase::kCheckpointFrames * 2 + 50;
    {
        auto store = PrefsStore::open(dir.path());
        for (int i = 1; i <= sets; ++i) store->setInt("TOTAL_COINS", i);
        EXPECT_LT(store->syncCount(), static_cast<std::uint64_t>(sets) * 11 / 10);
    }
    const auto logBytes = std::filesystem::file_size(dir.path() / "prefs.db-wal");
    EXPECT_LT(logBytes, 2u * 1024 * 1024) << "the log grows with every set";
    auto store = PrefsStore::open(dir.path());
    EXPECT_EQ(store->getInt("TOTAL_COINS", 0), sets);
}

}  // namespace
}  // namespace sr
