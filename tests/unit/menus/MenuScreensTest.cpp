// The menu screens as the game builds them, on the real engine with an
// in-memory store: level numbers outside the catalogue, a damaged stored
// level, and the mount prices that must not parse.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "content/Scenes.h"
#include "menus/GunSelection.h"
#include "menus/LevelSelection.h"
#include "menus/Loading.h"
#include "menus/MainScene.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/settings/PrefsStore.h"
#include "platform/tween/Tween.h"
#include "run/LevelCatalogue.h"
#include "run/SceneNames.h"
#include "run/StoredKeys.h"

namespace sr::game {
namespace {

// Every fixture test starts from an empty in-memory store and a fresh level record, with the main
// menu open. A test writes a stored value, opens the level screen so that it reads that value, and
// then checks the buttons or calls the click handler directly. A click only queues the change of
// scene, so flushDeferred() must run before the new scene is looked at. The mount price test needs
// none of this and calls the parser alone.
constexpr double kFrame = 1.0 / 60.0;

struct MenuScreensTest : ::testing::Test {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<AudioService> audio;

    // The store, the level record and the scene name are shared beyond one test, so they are reset
    // before the engine exists and the first screen can read them.
    void SetUp() override {
        Device::setHeadless(true);
        Prefs::install(PrefsStore::inMemory());
        *MainScene::levelInfo = LevelInfo();
        Loading::SceneName.clear();
        engine = std::make_unique<Engine>();
        // The recorder keeps a list of started sounds, which lets a test check that a click made
        // none.
        audio = std::make_unique<AudioService>(AudioOutput::Recorder);
        tween::install(*engine);
        content::registerScenes(*engine);
        open(scenes::kMainMenu);
    }
    void TearDown() override {
        engine.reset();  // the scenes go before the sound device
        audio.reset();
    }
    void open(const char* scene) {
        engine->loadSceneNow(scene);
        engine->frame(kFrame);  // the screen starts
    }
    // Works only while the level screen is open, as it takes the first one found. The reference
    // ends with the scene, so fetch it again after each change.
    LevelSelection& levelScreen() { return *engine->findAll<LevelSelection>()[0]; }
};

TEST_F(MenuScreensTest, LevelNumbersOutsideTheCatalogueStartTheHuntWithTheRecordAsItWas) {
    for (int level : {0, 42, -1, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(level);
        Prefs::get().setInt(keys::kUnlockLevels, 41);
        open(scenes::kLevelSelection);
        levelScreen().Click_Level(3);  // a real choice first, to see that it stays
        // Carries out the queued change of scene. The level screen is gone after this, which is
        // why it is opened again below.
        engine->flushDeferred();
        // A copy, not a reference, so that the next click cannot alter what it is compared with.
        const LevelInfo before = *MainScene::levelInfo;
        open(scenes::kLevelSelection);
        // Empties the list, since the valid click on level 3 may have left sounds in it. What is
        // found later belongs to the second click.
        audio->takeStartedSounds();

        levelScreen().Click_Level(level);
        engine->flushDeferred();

        EXPECT_EQ(engine->scene().name(), scenes::kLoading);
        EXPECT_EQ(Loading::SceneName, scenes::kHunt);
        EXPECT_TRUE(audio->takeStartedSounds().empty());  // no click
        EXPECT_EQ(MainScene::levelInfo->LevelNum(), before.LevelNum());
        EXPECT_EQ(MainScene::levelInfo->Target, before.Target);
        EXPECT_EQ(MainScene::levelInfo->total_bullet, before.total_bullet);
    }
}

TEST_F(MenuScreensTest, ADamagedStoredLevelIsBroughtIntoTheButtonsAndLeftInTheStore) {
    struct Case {
        int stored;
        int shown;
    };
    // The shown level is the stored one held within 1 to 41: -5 becomes 1, 99 becomes 41.
    for (Case c : {Case{0, 1}, Case{-5, 1}, Case{INT_MIN, 1}, Case{42, 41}, Case{99, 41}, Case{INT_MAX, 41}}) {
        SCOPED_TRACE(c.stored);
        Prefs::get().setInt(keys::kUnlockLevels, c.stored);
        open(scenes::kLevelSelection);
        LevelSelection& screen = levelScreen();
        ASSERT_EQ(screen.allLevels.size(), static_cast<std::size_t>(kLevelCount));
        for (int i = 0; i < kLevelCount; ++i) {
            SceneObject& button = *screen.allLevels[static_cast<std::size_t>(i)];
            // Buttons count from 0 and levels from 1: with 1 shown, only button 0 is open, and it
            // is also the highlighted one.
            bool open = i < c.shown;
            EXPECT_EQ(button.findChild("lock")->activeSelf(), !open) << "level " << i + 1;
            EXPECT_EQ(button.getComponent<ui::Button>()->interactable, open) << "level " << i + 1;
            bool tinted = button.getComponent<ui::Image>()->color == LevelSelection::kHighlight;
            EXPECT_EQ(tinted, i == c.shown - 1) << "level " << i + 1;
        }
        // Showing the screen must not write the corrected number back. The default of 1 cannot
        // hide a lost entry, as no case stores 1.
        EXPECT_EQ(Prefs::get().getInt(keys::kUnlockLevels, 1), c.stored);
    }
}

TEST(MountPrice, OnlyPlainDecimalDigitsWithin32BitsParse) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> price;
    };
    // 2147483647 is the largest value that fits and 2147483648 the first that does not. The
    // 23-digit text goes beyond 64 bits too, so a parser that merely used a wider integer would
    // still be caught.
    const Case cases[] = {
        {"150", 150},          {"0", 0},           {"007", 7},           {"2147483647", INT_MAX},
        {"", std::nullopt},    {"abc", std::nullopt}, {"12a", std::nullopt}, {"-5", std::nullopt},
        {"+5", std::nullopt},  {" 5", std::nullopt},  {"5 ", std::nullopt},  {"1.5", std::nullopt},
        {"2147483648", std::nullopt}, {"99999999999", std::nullopt}, {"99999999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(GunSelection::parsePrice(c.text), c.price) << '"' << c.text << '"';
}

}  // namespace
}  // namespace sr::game
