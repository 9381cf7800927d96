// Several sets as one transaction: one commit, one sync, all or nothing.

#include "SettingsTestSupport.h"

#include "platform/settings/PrefsTransaction.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>

namespace sr {
namespace {

using testing::TempDir;

// One scenario: build fills a transaction but leaves the commit to the test, syncs is how far the
// store's sync count must rise during that commit, and expected is checked after a reopen in the
// format readBack returns.
struct TransactionCase {
    const char* name;
    std::function<void(PrefsTransaction&)> build;
    std::uint64_t syncs;
    std::vector<std::pair<std::string, std::string>> expected;  // key, value as the store reads it back
};

// Strings come back in quotes and integers bare, so one comparison checks kind and value together:
// the integer 5 gives 5, the text 5 gives "5" with its quotes, and a stored string "absent" cannot
// be mistaken for a missing key.
std::string readBack(PrefsStore& store, const std::string& key) {
    const std::optional<PrefKind> kind = store.kindOf(key);
    if (!kind) return "absent";
    return *kind == PrefKind::Int ? std::to_string(store.getInt(key, 0)) : '"' + store.getString(key, "") + '"';
}

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failures
// instead of the struct's raw bytes.
void PrintTo(const TransactionCase& c, std::ostream* os) { *os << c.name; }

class PrefsTransactionCommit : public ::testing::TestWithParam<TransactionCase> {};

// Each case commits on a store holding 100 coins and reopens it.
TEST_P(PrefsTransactionCommit, CostsOneSyncAndLandsWhole) {
    TempDir dir;
    {
        auto store = PrefsStore::open(dir.path());
        ASSERT_EQ(store->status(), PrefsOpenStatus::Ok);
        store->setInt("TOTAL_COINS", 100);
        PrefsTransaction change(*store);
        GetParam().build(change);
        // Read after the setup and the build, so the difference below covers the commit alone.
        const std::uint64_t before = store->syncCount();
        change.commit();
        EXPECT_EQ(store->syncCount() - before, GetParam().syncs);
        EXPECT_EQ(change.size(), 0u);
    }
    auto store = PrefsStore::open(dir.path());
    for (const auto& [key, value] : GetParam().expected) EXPECT_EQ(readBack(*store, key), value) << key;
}

// The test stores 100 coins before each case. Two cases expect no sync: one sets nothing, the
// other sets the 100 that is already there.
const TransactionCase kTransactionCases[] = {
    {"APurchase",
     [](PrefsTransaction& t) {
         t.setString("IS_GUN_4_UNLOCK", "TRUE");
         // This read goes through the transaction, which does not hold the key yet, so it yields
         // the store's 100 and the new balance is 100 - 100 = 0.
         t.setInt("TOTAL_COINS", t.getInt("TOTAL_COINS", 0) - 100);
     },
     1, {{"TOTAL_COINS", "0"}, {"IS_GUN_4_UNLOCK", "\"TRUE\""}}},
    {"AKeySetTwiceKeepsItsLastValue",
     [](PrefsTransaction& t) {
         t.setInt("UNLOCK_LEVELS", 42);
         t.setInt("UNLOCK_LEVELS", 41);
         t.setInt("TOTAL_COINS", 110);
     },
     1, {{"UNLOCK_LEVELS", "41"}, {"TOTAL_COINS", "110"}}},
    {"AKeyChangingKind",
     [](PrefsTransaction& t) {
         t.setString("TOTAL_COINS", "many");
         t.setInt("SHOW_ADS", 1);
     },
     1, {{"TOTAL_COINS", "\"many\""}, {"SHOW_ADS", "1"}}},
    {"OneKeyIsAPlainSet", [](PrefsTransaction& t) { t.setInt("TOTAL_COINS", 5); }, 1, {{"TOTAL_COINS", "5"}}},
    {"NothingSetWritesNothing", [](PrefsTransaction&) {}, 0, {{"TOTAL_COINS", "100"}}},
    {"WhatIsAlreadyStoredChangesNoPage",
     [](PrefsTransaction& t) { t.setInt("TOTAL_COINS", 100); }, 0, {{"TOTAL_COINS", "100"}}},
};

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, PrefsTransactionCommit, ::testing::ValuesIn(kTransactionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsTransaction, ReadsSeeItsOwnSetsAndTheStoreSeesNothingBeforeCommit) {
    TempDir dir;
    auto store = PrefsStore::open(dir.path());
    store->setInt("TOTAL_COINS", 30);
    {
        PrefsTransaction change(*store);
        // The read falls through to the store's 30, and the sum of 40 is held by the transaction
        // alone until a commit.
        change.setInt("TOTAL_COINS", change.getInt("TOTAL_COINS", 0) + 10);
        change.setString("IS_GUN_2_UNLOCK", "TRUE");
        EXPECT_EQ(change.getInt("TOTAL_COINS", 0), 40);
        EXPECT_EQ(change.getString("IS_GUN_2_UNLOCK", "FALSE"), "TRUE");
        EXPECT_EQ(change.getString("TOTAL_COINS", "none"), "none") << "the other kind reads as the default";
        EXPECT_EQ(change.getInt("UNLOCK_LEVELS", 1), 1) << "a key it does not hold reads from the store";
        EXPECT_EQ(store->getInt("TOTAL_COINS", 0), 30);
        EXPECT_FALSE(store->kindOf("IS_GUN_2_UNLOCK"));
    }  // dropped without commit
    EXPECT_EQ(store->getInt("TOTAL_COINS", 0), 30);
    EXPECT_FALSE(store->kindOf("IS_GUN_2_UNLOCK"));
    // Dropping the transaction must also leave nothing queued in the store for a later save.
    EXPECT_EQ(store->unsavedCount(), 0u);
}

// Busy-waits because a sleep may wake much later than asked, which would blur a kill aimed within
// a few purchases. With 0 it returns at once.
void spinMicroseconds(int us) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(us);
    while (std::chrono::steady_clock::now() < until) {
    }
}

// A child commits purchases (a flag, the balance and a serial) as fast as it
// can and is killed at random moments: every reopen finds each purchase
// whole or not at all, and the last one reported as committed is there.
TEST(PrefsTransaction, ASigkillLeavesEachTransactionWholeOrAbsent) {
    // All rounds share this directory, so each child carries on from the data its killed
    // predecessor left.
    TempDir dir;
    // The fixed seed repeats the same sequence of random draws on each run; the exact moment of
    // each kill still depends on timing.
    std::mt19937 random(913);
    for (int round = 0; round < 25; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // The child leaves this block by _exit or by being killed, so it never runs on into the
        // parent's checks.
        if (pid == 0) {
            close(fds[0]);
            auto store = PrefsStore::open(dir.path());
            if (store->status() != PrefsOpenStatus::Ok) _exit(3);
            for (std::int32_t serial = store->getInt("SERIAL", 0) + 1;; ++serial) {
                PrefsTransaction purchase(*store);
                // The flag, the balance and SERIAL all carry the same number, so any of them left
                // behind by a torn commit would disagree. The flags cycle through 8 keys: serial 9
                // writes IS_GUN_2_UNLOCK, as 9 % 8 + 1 = 2.
                purchase.setString("IS_GUN_" + std::to_string(serial % 8 + 1) + "_UNLOCK", std::to_string(serial));
                purchase.setInt("TOTAL_COINS", -serial);
                purchase.setInt("SERIAL", serial);
                purchase.commit();
                // Reported after the commit returns, so a number in the pipe stands for a finished
                // commit. A kill between the two leaves the stored serial ahead of the reported
                // one, which is why the check below is "at least" and not "equal".
                if (write(fds[1], &serial, sizeof serial) != sizeof serial) _exit(4);
            }
        }
        // The parent must give up its copy of the write end, or its reads would wait forever once
        // the child is dead instead of seeing the end of the pipe.
        close(fds[1]);
        std::int32_t reported = 0;
        std::int32_t value = 0;
        // Let a few purchases through first, timing them, then kill at a
        // random moment within the next two.
        auto started = std::chrono::steady_clock::now();
        int timed = 0;
        for (int wanted = std::uniform_int_distribution<int>(2, 8)(random); wanted > 0; --wanted) {
            if (read(fds[0], &value, sizeof value) != sizeof value) break;
            // The clock starts at the first report, which leaves the cost of opening the store out
            // of the average. Five reports therefore time four purchases.
            if (reported == 0) started = std::chrono::steady_clock::now();
            else ++timed;
            reported = value;
        }
        const auto elapsed = std::chrono::steady_clock::now() - started;
        const int perPurchaseUs =
            static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() / std::max(timed, 1));
        // With 4 purchases timed over 2000 us, the average is 500 us and the delay falls between 0
        // and 1000 us. The max with 1 above avoids a division by zero when fewer than two reports
        // came in.
        spinMicroseconds(std::uniform_int_distribution<int>(0, 2 * perPurchaseUs)(random));
        kill(pid, SIGKILL);
        int status = 0;
        // Reaping the child first means no more reports can arrive, so draining the pipe
        // afterwards ends with the last serial it reported.
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, code " << WEXITSTATUS(status);
        while (read(fds[0], &value, sizeof value) == sizeof value) reported = value;
        close(fds[0]);

        auto store = PrefsStore::open(dir.path());
        ASSERT_EQ(store->status(), PrefsOpenStatus::Ok) << "round " << round;
        const std::int32_t serial = store->getInt("SERIAL", 0);
        EXPECT_GE(serial, reported) << "round " << round << ": a committed transaction was lost";
        // No purchase is stored yet, so there is no flag or balance to compare.
        if (serial == 0) continue;
        EXPECT_EQ(store->getInt("TOTAL_COINS", 0), -serial) << "round " << round << ": half a transaction";
        EXPECT_EQ(store->getString("IS_GUN_" + std::to_string(serial % 8 + 1) + "_UNLOCK", ""),
                  std::to_string(serial))
            << "round " << round << ": half a transaction";
    }
}

}  // namespace
}  // namespace sr
