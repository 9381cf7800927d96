// The trophy screen on the real main menu (headless engine, virtual clock):
// the Trophies button opens it through the hit test, its texts follow the
// run's book, the tabs switch pages and Back closes it. The loading screen
// shows the tips of the mode in use, the next one each time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "content/Scenes.h"
#include "content/scenes/LoadingTips.h"
#include "menus/Loading.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/settings/PrefsStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UiSystem.h"
#include "run/SceneNames.h"
#include "trophies/TrophyScreen.h"
#include "trophies/TrophyStore.h"

namespace sr::game {
namespace {

// The members are pointers so that SetUp can create the engine after the process-wide stores are
// in place, and TearDown can choose the order in which they go.
struct TrophyScreenTest : ::testing::Test {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<AudioService> audio;
    std::unique_ptr<TrophyStore> previous;

    void SetUp() override {
        Device::setHeadless(true);
        // An empty store in memory keeps saved options on the machine out of the tests. The tips
        // test needs this, as it expects no mode option to be set.
        Prefs::install(PrefsStore::inMemory());
        previous = TrophyStore::install(TrophyStore::inMemory());
        engine = std::make_unique<Engine>();
        audio = std::make_unique<AudioService>(AudioOutput::Recorder);
        tween::install(*engine);
        content::registerScenes(*engine);
    }
    void TearDown() override {
        // The engine goes first, and its scenes with it, while the audio service and the trophy
        // store they use still exist. Then the earlier store is put back.
        engine.reset();
        audio.reset();
        TrophyStore::install(std::move(previous));
    }
    // The frame after the load lets the new scene's components start and fill in their texts.
    void open(const char* scene) {
        engine->loadSceneNow(scene);
        engine->frame(1.0 / 60.0);
    }
    // Presses a button by the name of its handler and reports true for a real click alone. A
    // button that is covered or not shown gives false. The argument tells apart buttons that share
    // a handler.
    static bool press(const char* handler, std::optional<int> arg = std::nullopt) {
        return ui::UiSystem::press(handler, arg) == ui::PressResult::Clicked;
    }
    // at(0) throws if the loaded scene has no trophy screen, which fails the test with a clear
    // cause.
    TrophyScreen& screen() { return *engine->findAll<TrophyScreen>(true).at(0); }
    // An unset reference turns into a text that matches no expected value, so the check fails and
    // shows it instead of dereferencing null.
    static std::string text(const Ref<ui::Text>& t) { return t ? t->text : "<none>"; }
};

TEST_F(TrophyScreenTest, TheMainMenusButtonOpensTheBookAndItsTextsFollowTheBook) {
    // Recorded before the scene is loaded, so the screen has to read what the book already holds.
    // 55.24 m shows as "55.2 m" and 83.5 s as "1:23.50".
    TrophyStore::current()->killTallied({"cheetah", "heart-lungs", 55.24f, 140});
    TrophyStore::current()->levelCompleted({2, 83.5f, 2});
    open(scenes::kMainMenu);
    TrophyScreen& s = screen();
    EXPECT_FALSE(s.isOpen());
    EXPECT_FALSE(press("Click_Back")) << "nothing to close yet";
    ASSERT_TRUE(press("Click_Trophies"));
    EXPECT_TRUE(s.isOpen());
    EXPECT_FALSE(press("Play")) << "the panel covers the menu";
    // One text per species row and per level card. Both are asserted because the indexing below
    // relies on them.
    ASSERT_EQ(s.txt_kills.size(), 14u);
    ASSERT_EQ(s.txt_stars.size(), 41u);
    // cheetah is the table's third row, level 2 the second card.
    EXPECT_EQ(text(s.txt_kills[2]), "1");
    EXPECT_EQ(text(s.txt_placement[2]), "Heart-lungs");
    EXPECT_EQ(text(s.txt_score[2]), "140");
    EXPECT_EQ(text(s.txt_longest[2]), "55.2 m");
    // Row 0 is the Zebra, not yet shot: its count shows as 0, but a longest shot of zero shows as
    // a dash.
    EXPECT_EQ(text(s.txt_kills[0]), "0");
    EXPECT_EQ(text(s.txt_longest[0]), "-");
    EXPECT_EQ(text(s.txt_stars[1]), "\u2605\u2605\u2606");
    EXPECT_EQ(text(s.txt_fastest[1]), "1:23.50");
    EXPECT_EQ(text(s.txt_fastest[0]), "not yet");
    // One kill and one level take the singular, two stars the plural.
    EXPECT_EQ(text(s.txt_summary), "1 kill  -  1 level completed  -  2 stars");

    // A change while it is open shows at the next frame.
    TrophyStore::current()->killTallied({"Zebra", "leg", 12.0f, 10});
    engine->frame(1.0 / 60.0);
    EXPECT_EQ(text(s.txt_kills[0]), "1");

    // Pages count from 0, so the argument 1 picks the second tab.
    ASSERT_TRUE(press("Click_TrophyPage", 1));
    EXPECT_FALSE(s.pages[0]->activeSelf());
    EXPECT_TRUE(s.pages[1]->activeSelf());
    ASSERT_TRUE(press("Click_Back"));
    EXPECT_FALSE(s.isOpen());
    EXPECT_TRUE(press("Play"));
}

TEST_F(TrophyScreenTest, TheScreensTextsForEachKindOfEntry) {
    struct Case {
        std::string got, want;
    };
    // 605.004 s is 10 minutes and 5.004 seconds. Seconds are padded to two digits and cut to
    // hundredths, hence "10:05.00".
    LevelTrophies slow{1, 605.004f, 3};
    const Case cases[] = {
        {placementText("heart-lungs"), "Heart-lungs"}, {placementText("leg"), "Leg"},
        {placementText(""), "-"},                      {placementText("tail"), "-"},
        {metresText(0.0f), "-"},                       {metresText(7.06f), "7.1 m"},
        {fastestText(nullptr), "not yet"},             {fastestText(&slow), "10:05.00"},
        {starsText(0), "\u2606\u2606\u2606"},          {starsText(3), "\u2605\u2605\u2605"},
    };
    // An unknown placement reads like an empty one, a dash, and a null record means the level has
    // not been completed.
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST_F(TrophyScreenTest, ClassicTipsSpeakOnlyOfClassicRulesAndEachLoadingShowsTheNext) {
    EXPECT_FALSE(content::hunterModeChosen()) << "no mode option: Classic";
    const auto& classic = content::loadingTips(false);
    const auto& hunter = content::loadingTips(true);
    ASSERT_GE(classic.size(), 4u);
    ASSERT_GE(hunter.size(), 4u);
    auto lower = [](std::string s) {
        // The parameter is unsigned char because tolower is undefined for negative values other
        // than EOF, which a plain char can hold.
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s;
    };
    // The words are matched as substrings, so "hear" also hits "heart": a Classic tip that
    // mentions the heart fails here too.
    for (const std::string& tip : classic)
        for (const char* sense : {"wind", "scent", "smell", "hear", "earshot", "herd", "hunter"})
            EXPECT_EQ(lower(tip).find(sense), std::string::npos) << tip;
    // Counts pairs of tip and word, so a single tip with "wind" and "herd" in it adds 2.
    int senses = 0;
    for (const std::string& tip : hunter)
        for (const char* sense : {"wind", "earshot", "herd", "gallop", "see"})
            if (lower(tip).find(sense) != std::string::npos) ++senses;
    EXPECT_GE(senses, 4);

    // The counter is static and outlives scenes, so it is reset to make the first loading show the
    // first tip.
    Loading::tipsShown = 0;
    std::vector<std::string> shown;
    // Runs once more than there are tips, so the last loading has to wrap round to the first.
    for (std::size_t i = 0; i <= classic.size(); ++i) {
        open(scenes::kLoading);
        shown.push_back(text(engine->findAll<Loading>().at(0)->txt_tip));
    }
    for (std::size_t i = 0; i < classic.size(); ++i) EXPECT_EQ(shown[i], classic[i]);
    EXPECT_EQ(shown.back(), classic.front()) << "round again";
}

}  // namespace
}  // namespace sr::game
