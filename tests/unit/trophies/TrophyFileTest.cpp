// trophies.json: the book survives a restart; a damaged file gives an empty
// book with a log line and is kept aside, byte for byte; the writer never
// follows a link planted at its temp name; a failed save keeps the book for
// the run; installing the book makes it the hunt's listener.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "trophies/TrophyFile.h"
#include "trophies/TrophyStore.h"

namespace sr::game {
namespace {

namespace fs = std::filesystem;

struct TrophyFileTest : ::testing::Test {
    fs::path dir;
    fs::path file;

    void SetUp() override {
        // Process id and test name keep tests running side by side out of each other's folders.
        // Leftovers under the same name are removed first.
        dir = fs::temp_directory_path() / ("sr-trophies-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / kTrophyFileName;
        // The log is shared by the whole process; lines from an earlier test could otherwise
        // satisfy logHas().
        Log::clear();
    }
    void TearDown() override {
        std::error_code ec;
        // Deleting entries needs write permission on the folder, so that is restored first. The
        // error_code forms keep the clean-up from throwing.
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    // Binary mode, so the comparison is byte for byte. A file that cannot be opened reads as an
    // empty string.
    static std::string slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<fs::path> damagedCopies() const {
        std::vector<fs::path> out;
        // rfind at position 0 matches a prefix; what follows it in the name is left open.
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("trophies.json.damaged-", 0) == 0) out.push_back(e.path());
        return out;
    }
    static bool logHas(const std::string& part) {
        for (auto& l : Log::lines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    // Holds the same kills and finish that the restart test sends through the store, so change
    // both together. The giraffe ends with 2 kills, heart-lungs, 133 and 48.2 m.
    static TrophyBook sampleBook() {
        TrophyBook book;
        book.addKill({"Giraffe", "heart-lungs", 48.2f, 133});
        book.addKill({"Giraffe", "leg", 20.0f, 15});
        book.addKill({"Hyena", "", 9.5f, 0});
        book.addFinish({5, 61.25f, 2});
        return book;
    }
};

TEST_F(TrophyFileTest, TheBookSurvivesARestartAndEachChangeIsOnDiskWhenItReturns) {
    {
        // The inner block destroys this store before the file is opened again, so the disk alone
        // carries the book over.
        auto store = TrophyStore::open(file);
        EXPECT_EQ(store->loadStatus(), TrophyFileStatus::Missing);
        store->killTallied({"Giraffe", "heart-lungs", 48.2f, 133});
        // Read from disk while the store is still open, so a save put off until destruction would
        // fail here.
        EXPECT_EQ(readTrophyFile(file).book, store->book()) << "saved at once";
        store->killTallied({"Giraffe", "leg", 20.0f, 15});
        store->killTallied({"Hyena", "", 9.5f, 0});
        store->levelCompleted({5, 61.25f, 2});
    }
    auto reopened = TrophyStore::open(file);
    EXPECT_EQ(reopened->loadStatus(), TrophyFileStatus::Loaded);
    EXPECT_EQ(reopened->book(), sampleBook());
    // The listing covers the whole folder, so any extra file fails the comparison.
    std::vector<fs::path> left;
    for (auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<fs::path>{kTrophyFileName}) << "no temp file is left behind";
}

// Does for a piece of several characters what std::string(count, char) does for one.
std::string repeated(const std::string& piece, int times) {
    std::string out;
    out.reserve(piece.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

TEST_F(TrophyFileTest, ADamagedFileGivesAnEmptyBookAndIsKeptAsideUntouched) {
    struct Case {
        const char* name;
        std::string bytes;
        // The reason as it appears between the brackets of the log line.
        const char* why;
    };
    // The binary case gives its length, as a leading zero byte would otherwise end the string. The
    // padding alone is 1,048,576 bytes, so key and brackets take it past 1 MiB. The nested cases
    // have matching brackets, so depth is what they are refused for.
    const Case cases[] = {
        {"truncated", R"({"version":1,"species":{"Zebra":{"kil)", "not JSON"},
        {"empty", "", "not JSON"},
        {"binary", std::string("\x00\xff\x13\x37", 4), "not JSON"},
        {"an array", "[1,2,3]", "not a JSON object"},
        {"a string", "\"trophies\"", "not a JSON object"},
        {"over 1 MiB", "{\"pad\":\"" + std::string(1u << 20, 'x') + "\"}", "larger than 1 MiB"},
        {"nested 100,000 deep", "{\"species\":" + repeated("{\"a\":", 100'000) + "1" + std::string(100'001, '}'),
         "nested deeper than 32 levels"},
        {"arrays nested 100,000 deep", std::string(100'000, '[') + std::string(100'000, ']'),
         "nested deeper than 32 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies from the case before would spoil the count of exactly one.
        for (auto& p : damagedCopies()) fs::remove(p);
        Log::clear();
        { std::ofstream(file, std::ios::binary) << c.bytes; }
        auto store = TrophyStore::open(file);
        EXPECT_EQ(store->loadStatus(), TrophyFileStatus::Damaged);
        EXPECT_EQ(store->book(), TrophyBook());
        EXPECT_FALSE(fs::exists(file));
        const auto copies = damagedCopies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(slurp(copies[0]), c.bytes);
        // The log must give the copy's real name, so that a player can find the file.
        EXPECT_TRUE(logHas(std::string("is damaged (") + c.why + "); starting an empty book, the file is kept as " +
                           copies[0].filename().string()));
        store->killTallied({"Zebra", "body", 10.0f, 40});  // the next save makes a good file again
        EXPECT_EQ(readTrophyFile(file).status, TrophyFileStatus::Loaded);
    }
}

TEST_F(TrophyFileTest, ADirectoryOrADanglingLinkInItsPlaceIsMovedAsideToo) {
    for (bool link : {false, true}) {
        SCOPED_TRACE(link ? "link" : "directory");
        for (auto& p : damagedCopies()) fs::remove_all(p);
        // The target is never created. fs::exists() follows links and would report nothing here
        // although the name is taken.
        if (link) fs::create_symlink(dir / "nowhere", file);
        else fs::create_directory(file);
        auto store = TrophyStore::open(file);
        EXPECT_EQ(store->loadStatus(), TrophyFileStatus::Damaged);
        EXPECT_EQ(damagedCopies().size(), 1u);
        // symlink_status looks at the name itself, so a dangling link left in place would be
        // noticed.
        EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
    }
}

TEST_F(TrophyFileTest, TheWriterNeverFollowsALinkPlantedAtItsTempName) {
    const fs::path victim = dir / "victim.txt";
    { std::ofstream(victim) << "keep me"; }
    // Must match the temp name the writer builds; if that changes, the link lies unused and the
    // test proves nothing.
    const fs::path temp = file.string() + ".tmp-" + std::to_string(::getpid());
    fs::create_symlink(victim, temp);
    // nullopt means that no error was returned.
    EXPECT_EQ(writeTrophyFile(file, sampleBook()), std::nullopt);
    EXPECT_EQ(slurp(victim), "keep me");
    // The link must not have been renamed into place as the book either.
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(file)));
    EXPECT_EQ(readTrophyFile(file).book, sampleBook());
}

TEST_F(TrophyFileTest, AFailedSaveKeepsTheBookForTheRunAndSaysSo) {
    // A directory where the file's folder should be: nothing can be written there.
    const fs::path blocked = dir / "blocked";
    { std::ofstream(blocked) << "a file, not a folder"; }
    // "blocked" is a plain file, so no path below it can be created. Opening must still give a
    // usable store.
    auto store = TrophyStore::open(blocked / kTrophyFileName);
    store->killTallied({"Zebra", "head", 22.0f, 77});
    EXPECT_EQ(store->book().species.at("Zebra").kills, 1);
    EXPECT_TRUE(logHas("Trophies: cannot save"));
    EXPECT_TRUE(logHas("the book lasts for this run"));
}

TEST_F(TrophyFileTest, BadEntriesAreLeftOutOneByOneWithALogLine) {
    { std::ofstream(file) << R"({"version":1,"species":{"Zebra":{"kills":3},"Hyena":{"kills":"many"}},)"
                             R"("levels":{"9":{"completions":2,"fastestSeconds":50.5,"stars":3},"x":{}}})"; }
    auto store = TrophyStore::open(file);
    EXPECT_EQ(store->loadStatus(), TrophyFileStatus::Repaired);
    EXPECT_EQ(store->book().species.at("Zebra").kills, 3);
    // at() throws on a missing key, so this also checks that the hyena's entry stays and loses
    // just its bad value. The level "x" is dropped whole.
    EXPECT_EQ(store->book().species.at("Hyena").kills, 0);
    EXPECT_EQ(store->book().levels.at(9), (LevelTrophies{2, 50.5f, 3}));
    EXPECT_EQ(store->book().levels.size(), 1u);
    EXPECT_TRUE(logHas("Trophies: species.Hyena.kills wants a whole number"));
    EXPECT_TRUE(logHas("Trophies: levels.x wants an object named by a level"));
    EXPECT_TRUE(damagedCopies().empty()) << "a repaired file stays where it is";
}

TEST_F(TrophyFileTest, TheInstalledBookIsTheHuntsListenerUntilItGoes) {
    // install() hands back the store that was there, which the last line puts back for later
    // tests.
    auto previous = TrophyStore::install(TrophyStore::inMemory());
    EXPECT_EQ(HuntRecord::listener, TrophyStore::current());
    HuntRecord::listener->killTallied({"Buffalo", "body", 15.0f, 40});
    EXPECT_EQ(TrophyStore::current()->book().species.at("Buffalo").kills, 1);
    // Installing nothing must also clear the listener, or the hunt would report to a destroyed
    // store.
    TrophyStore::install(nullptr);
    EXPECT_EQ(HuntRecord::listener, nullptr);
    TrophyStore::install(std::move(previous));
}

}  // namespace
}  // namespace sr::game
