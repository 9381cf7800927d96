// Every screen at the window shapes players use (4:3, 16:9, 21:9 and a tall
// window): the buttons a player can reach lie on the screen and apart, the
// HUD keeps to the top edge, a panel's buttons keep clear of its edge, and a
// caption never covers a button, a panel or a hint.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "platform/console/Console.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClearSpot.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"

namespace sr::app {
namespace {

struct Shape {
    int w, h;
};
const Shape kShapes[] = {{1024, 768}, {1280, 720}, {1680, 720}, {500, 700}};
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the same namespace
// as Shape. Without it a failing run would show its parameter as raw bytes.
void PrintTo(const Shape& s, std::ostream* os) { *os << s.w << "x" << s.h; }

// Coordinates are cut toward zero, so an edge at -0.4 prints as 0: a rect reported as off the
// screen by less than one unit can look as if it fits.
std::string describe(const ui::Rect& r) {
    return "(" + std::to_string(int(r.min.x)) + "," + std::to_string(int(r.min.y)) + ")-(" +
           std::to_string(int(r.max.x)) + "," + std::to_string(int(r.max.y)) + ")";
}

// The comparisons are strict, so rects that merely touch do not overlap: with a spanning x 0 to
// 100 and b 100 to 200, b.min.x < a.max.x is 100 < 100, which is false.
bool overlap(const ui::Rect& a, const ui::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Returns the first object of that name in draw order, or null. Objects without a widget are not
// found this way, and checkScreen reads a null as "no caption is up".
SceneObject* find(const std::string& name) {
    for (ui::Widget* w : ui::UiSystem::drawOrder())
        if (w->object().name() == name) return &w->object();
    return nullptr;
}

struct LayoutShapesTest : ::testing::TestWithParam<Shape> {
    std::filesystem::path dir;
    std::unique_ptr<Game> game;

    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's data.
        // Within one process the shapes share the path, one after another, and TearDown empties it
        // in between.
        dir = std::filesystem::temp_directory_path() / ("sr-shapes-" + std::to_string(::getpid()));
        Options options;
        options.headless = true;
        options.dataDir = dir;
        options.windowWidth = GetParam().w;
        options.windowHeight = GetParam().h;
        game = Game::start(options);
        // A fatal failure here skips the test body, which uses game unchecked; TearDown still runs
        // and copes with a null game.
        ASSERT_TRUE(game);
    }
    void TearDown() override {
        // The game goes before its data folder does. The screen size is static and outlives the
        // game, so it is put back for the tests that follow in this process.
        game.reset();
        ui::Canvas::setScreenSize(ui::Canvas::kReference);
        std::filesystem::remove_all(dir);
    }
    // Each line must be answered with a reply that begins with "ok"; no reply counts as a failure.
    // Deferred work is flushed before the next line, so that line meets its results. A failed
    // assertion leaves only this function, and the calling test goes on.
    void script(std::initializer_list<const char*> lines) {
        for (const char* line : lines) {
            auto reply = game->console().handleLine(line);
            game->engine().flushDeferred();
            ASSERT_EQ(reply.value_or("").rfind("ok", 0), 0u) << line << ": " << reply.value_or("");
        }
    }

    /// What a player meets on the screen now.
    void checkScreen(const std::string& screen, bool captioned = false) {
        SCOPED_TRACE(screen);
        const ui::Rect whole{{0.0f, 0.0f}, ui::Canvas::canvasSize()};
        std::vector<std::pair<ui::Button*, ui::Rect>> reachable;
        for (ui::Widget* w : ui::UiSystem::drawOrder()) {
            auto* b = w->object().getComponent<ui::Button>();
            if (!b || !b->isActiveAndEnabled()) continue;
            const ui::Rect r = w->visibleRect();
            // A button counts only if a hit at its own centre reaches it, so the menu behind an
            // open panel is not reported as overlapping the panel's buttons.
            if (r.empty() || ui::UiSystem::buttonAt(r.center()) != b) continue;  // hidden under a panel
            EXPECT_TRUE(r.min.x >= whole.min.x && r.min.y >= whole.min.y && r.max.x <= whole.max.x &&
                        r.max.y <= whole.max.y)
                << w->object().name() << " " << describe(r) << " off the screen " << describe(whole);
            reachable.emplace_back(b, r);
        }
        // Starting j at i + 1 compares each pair once and never a button with itself: three
        // buttons give 0-1, 0-2 and 1-2.
        for (std::size_t i = 0; i < reachable.size(); ++i)
            for (std::size_t j = i + 1; j < reachable.size(); ++j)
                EXPECT_FALSE(overlap(reachable[i].second, reachable[j].second))
                    << reachable[i].first->object().name() << " and " << reachable[j].first->object().name();
        SceneObject* box = find("CaptionBox");
        // This fails both ways, for a caption that is missing as well as for one nobody expected.
        EXPECT_EQ(box != nullptr, captioned) << "a caption is up";
        if (box) {
            const ui::Rect r = box->getComponent<ui::Widget>()->rect();
            EXPECT_FALSE(ui::overlapsControls(r, box)) << "captions at " << describe(r);
        }
    }
};

// One continuous playthrough: each script starts on the screen the previous one left, so steps
// cannot be reordered or dropped on their own.
TEST_P(LayoutShapesTest, EveryScreenLaysOutClearOfItself) {
    script({"options set access.captions true", "prefs set-int TOTAL_COINS 260", "frames 2"});
    checkScreen("main menu");
    script({"press Setting", "frames 1"});
    checkScreen("settings window");
    script({"press Setting", "press Play", "wait-scene HourseSelection 8", "frames 2", "press click_farward",
            "frames 2"});
    checkScreen("a locked mount");
    script({"press Click_Unlock_Gun", "frames 2"});
    checkScreen("a mount bought: the chime's caption", true);
    script({"press Click_Play", "wait-scene LevelSelection 8", "frames 2"});
    checkScreen("level selection");
    script({"press Click_Level 1", "wait-scene GamePlay 8", "wait 2"});
    checkScreen("the objective");
    script({"press Click_ObjectiveOK", "wait 1"});
    checkScreen("hunting");
    // The HUD keeps to the top edge, whatever the shape.
    const float top = ui::Canvas::canvasSize().y;
    // Canvas y grows upward, so the top edge is the canvas height. On a canvas 1080 high, a
    // widget's upper edge would have to lie above 880.
    for (const char* name : {"CoinBox", "TimeBox", "btn_pause", "CompassStrip"}) {
        SceneObject* o = find(name);
        ASSERT_TRUE(o) << name;
        EXPECT_GT(o->getComponent<ui::Widget>()->rect().max.y, top - 200.0f) << name;
    }
    script({"press Click_Paused", "frames 1"});
    checkScreen("paused");
    // Every button of the pause window a margin inside its edge.
    SceneObject* pause = find("Panel_Pause");
    ASSERT_TRUE(pause);
    const ui::Rect window = pause->findChild("window")->getComponent<ui::Widget>()->rect();
    // The search covers the whole game, so buttons are narrowed to direct children of the window;
    // one nested deeper is not measured.
    for (ui::Button* b : game->engine().findAll<ui::Button>()) {
        if (!b->isActiveAndEnabled() || !pause->findChild("window")) continue;
        const SceneObject* p = b->object().parent();
        if (p != pause->findChild("window")) continue;
        const ui::Rect r = b->object().getComponent<ui::Widget>()->rect();
        // Only the vertical margins are checked: in a window from y 100 to 700 a button must stay
        // within 130 to 670.
        EXPECT_GE(r.min.y - window.min.y, 30.0f) << b->object().name();
        EXPECT_GE(window.max.y - r.max.y, 30.0f) << b->object().name();
    }
    script({"press Click_Options", "frames 1"});
    checkScreen("options over the pause panel");
    // The options lie over the pause panel, so they are closed first, and only then is the hunt
    // resumed for the four shots.
    script({"press Click_OptionsBack", "press Click_Resume", "aim 0 300 200", "fire", "wait 0.6", "fire", "wait 0.6",
            "fire", "wait 0.6", "fire", "wait 0.8"});
    checkScreen("the bullet offer, with the shots' captions", true);
    script({"press Click_Cross_Bullet", "wait 4"});
    checkScreen("failed");
}

// Test names may hold only letters, digits and underscores, hence "1024x768". They must also be
// unique, so a shape may be listed only once.
INSTANTIATE_TEST_SUITE_P(Shapes, LayoutShapesTest, ::testing::ValuesIn(kShapes), [](const auto& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
});

}  // namespace
}  // namespace sr::app
