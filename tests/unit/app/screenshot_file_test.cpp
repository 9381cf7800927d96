// Where `screenshot FILE` may write: a new regular file, or an existing
// regular file only when asked with --replace (never with a bare name).
// Never through a link (but a new file into a folder of the player's own),
// into a device, past a `..`, or into a folder that is not there.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/ScreenshotFile.h"

using namespace sr::app;
namespace fs = std::filesystem;

namespace {

std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class ScreenshotFiles : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("sr-shot-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        std::ofstream(root / "precious") << "keep me";
    }
    void TearDown() override { fs::remove_all(root); }

    // Resolves and writes "PNG" to `file`; the error, or "" when written.
    std::string shoot(const std::string& file, bool replace) {
        auto target = screenshotTarget(file, replace, root / "screenshots");
        if (auto* refused = std::get_if<std::string>(&target)) return *refused;
        auto error = writeScreenshotFile(std::get<ScreenshotTarget>(target), {'P', 'N', 'G'});
        return error ? *error : "";
    }

    fs::path root;
};

TEST_F(ScreenshotFiles, RefusesWhatItMustNotWrite) {
    ::symlink((root / "precious").c_str(), (root / "link").c_str());
    ::symlink((root / "nowhere").c_str(), (root / "dangling").c_str());
    ::mkfifo((root / "fifo").c_str(), 0600);
    ::link((root / "precious").c_str(), (root / "second-name").c_str());
    fs::create_directories(root / "sub");
    struct Case {
        std::string file;
        bool replace;
        std::string errorHas;
    };
    const std::string r = root.string();
    const Case cases[] = {
        {r + "/precious", false, "already exists (add --replace"},
        {r + "/link", false, "already exists"},
        {r + "/link", true, "is a link"},
        {r + "/dangling", false, "already exists"},  // never creates the file a link points at
        {r + "/dangling", true, "is a link"},
        {r + "/fifo", true, "not a regular file"},
        {r + "/second-name", true, "hard links"},
        {"/dev/stdout", false, "already exists"},
        {"/dev/stdout", true, "is a link"},
        {"/dev/null", true, "not a regular file"},
        {r + "/missing/shot.png", false, "does not exist"},
        {r + "/sub/../precious", true, "'..' is not allowed"},
        {"..", false, "'..' is not allowed"},
        {r + "/shot.png" + std::string(1, '\0') + "precious", true, "NUL"},
        {r + "/precious/shot.png", false, "is not a folder"},
    };
    for (const Case& c : cases) {
        std::string error = shoot(c.file, c.replace);
        EXPECT_NE(error.find(c.errorHas), std::string::npos) << c.file << " -> " << error;
    }
    EXPECT_EQ(bytesOf(root / "precious"), "keep me");
    EXPECT_FALSE(fs::exists(root / "nowhere"));
}

TEST_F(ScreenshotFiles, WritesNewFilesAndReplacesOnlyWhenAllowed) {
    const std::string fresh = (root / "fresh.png").string();
    EXPECT_EQ(shoot(fresh, false), "");
    EXPECT_EQ(bytesOf(fresh), "PNG");
    ::chmod(fresh.c_str(), 0600);
    EXPECT_NE(shoot(fresh, false), "");                    // now it exists
    EXPECT_EQ(shoot((root / "precious").string(), true), "");  // asked for
    EXPECT_EQ(bytesOf(root / "precious"), "PNG");

    // A new file opened for a frame that never came is removed again.
    {
        auto opened = sr::app::ScreenshotFile::open({root / "abandoned.png", false});
        ASSERT_TRUE(std::holds_alternative<sr::app::ScreenshotFile>(opened));
    }
    EXPECT_FALSE(fs::exists(root / "abandoned.png"));

    // A bare name goes into the screenshots folder, made on first use, as a
    // new file only: never over one already there, even when asked.
    auto target = screenshotTarget("hunt.png", false, root / "screenshots");
    ASSERT_TRUE(std::holds_alternative<ScreenshotTarget>(target));
    EXPECT_EQ(std::get<ScreenshotTarget>(target).path, root / "screenshots" / "hunt.png");
    EXPECT_EQ(shoot("hunt.png", false), "");
    EXPECT_NE(shoot("hunt.png", false).find("already exists"), std::string::npos);
    EXPECT_NE(shoot("hunt.png", true).find("a bare name never replaces"), std::string::npos);
    EXPECT_EQ(bytesOf(root / "screenshots" / "hunt.png"), "PNG");
    ::symlink((root / "precious").c_str(), (root / "screenshots" / "planted.png").c_str());
    EXPECT_NE(shoot("planted.png", false).find("already exists"), std::string::npos);
    EXPECT_EQ(bytesOf(root / "precious"), "PNG");  // as the --replace above left it
}

// Links to folders: the screenshots folder, or a folder in the middle of a
// path, may be a link only to a folder of the player's own (inside $HOME),
// and through it a screenshot only makes new files. A link anywhere else is
// never followed.
TEST_F(ScreenshotFiles, LinkedFoldersTakeOnlyNewFilesAndOnlyInThePlayersOwnFolder) {
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    ::setenv("HOME", (root / "home").c_str(), 1);
    fs::create_directories(root / "home" / "Pictures");
    fs::create_directories(root / "elsewhere");
    std::ofstream(root / "home" / "Pictures" / "notes.txt") << "the player's notes";
    std::ofstream(root / "elsewhere" / "x.png") << "not ours";
    fs::create_directories(root / "s");
    ::symlink((root / "home" / "Pictures").c_str(), (root / "screenshots").c_str());
    ::symlink((root / "home" / "Pictures").c_str(), (root / "s" / "pictures").c_str());
    ::symlink((root / "elsewhere").c_str(), (root / "s" / "linkdir").c_str());
    struct Case {
        std::string file;
        bool replace;
        std::string errorHas;  // "" when it is written
    };
    const std::string r = root.string();
    const Case cases[] = {
        {"notes.txt", false, "already exists"},                     // a bare name never overwrites
        {"notes.txt", true, "a bare name never replaces"},
        {"shot.png", false, ""},                                    // a new file into the player's own folder
        {r + "/s/pictures/notes.txt", true, "folder reached through a link"},
        {r + "/s/pictures/new.png", false, ""},
        {r + "/s/linkdir/x.png", true, "is a link"},                // not the player's own folder
        {r + "/s/linkdir/new.png", false, "is a link"},
    };
    for (const Case& c : cases) {
        const std::string error = shoot(c.file, c.replace);
        if (c.errorHas.empty()) {
            EXPECT_EQ(error, "") << c.file;
        } else {
            EXPECT_NE(error.find(c.errorHas), std::string::npos) << c.file << " -> " << error;
        }
    }
    EXPECT_EQ(bytesOf(root / "home" / "Pictures" / "notes.txt"), "the player's notes");
    EXPECT_EQ(bytesOf(root / "home" / "Pictures" / "shot.png"), "PNG");
    EXPECT_EQ(bytesOf(root / "home" / "Pictures" / "new.png"), "PNG");
    EXPECT_EQ(bytesOf(root / "elsewhere" / "x.png"), "not ours");
    EXPECT_FALSE(fs::exists(root / "elsewhere" / "new.png"));
    if (oldHome) ::setenv("HOME", savedHome.c_str(), 1);
    else ::unsetenv("HOME");
}

}  // namespace
