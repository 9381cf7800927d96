// The slow-motion shot's view stays open. Its camera sets off behind the
// rider and rides the bullet past him and over his horse's head: none of
// its frames may be filled by them, and once the camera is within 1.5 m of
// either, not a pixel of them may show (that would be their back from right
// behind, or their inside). The real game plays gun kills headless (menus
// walked through the console); every frame of each bullet flight is drawn
// twice offscreen, with the rider's and the horse's views once black and
// once white, and the pixels that differ are the share of the screen they
// cover, however see-through they are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/Game.h"
#include "hunt/Gameplay.h"
#include "hunt/WanderingAI.h"
#include "platform/anim/ModelView.h"
#include "platform/nav/NavAgent.h"
#include "platform/render/Image.h"
#include "platform/ui/Widget.h"

namespace {

constexpr int kWidth = 320, kHeight = 180;
/// A pixel is the rider's or the horse's when black and white views differ this much there (0..255).
constexpr int kChangedLevels = 48;
constexpr double kMostCoveredShare = 0.10;
/// "Within or just behind them": the camera this near one of their parts.
constexpr float kPassingMetres = 1.5f;

// Runs console lines; their replies go nowhere.
void runQuietly(sr::app::Game& game, const std::string& lines) {
    std::istringstream in(lines);
    std::streambuf* saved = std::cout.rdbuf(nullptr);
    sr::app::runConsole(game, in);
    std::cout.rdbuf(saved);
}

bool isRiderOrMount(const sr::SceneObject& object) {
    for (const sr::SceneObject* o = &object; o; o = o->parent())
        if (o->name() == "Rider" || o->name().starts_with("Horse_")) return true;
    return false;
}

double changedShare(const sr::render::Rgba8Image& a, const sr::render::Rgba8Image& b) {
    if (a.width != b.width || a.height != b.height || a.empty()) return 1.0;
    long changed = 0;
    for (std::size_t i = 0; i + 3 < a.pixels.size(); i += 4) {
        int most = 0;
        for (std::size_t c = 0; c < 3; ++c) most = std::max(most, std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])));
        if (most > kChangedLevels) ++changed;
    }
    return static_cast<double>(changed) / (static_cast<double>(a.width) * a.height);
}

struct Frame {
    double covered = 0.0;           ///< share of the screen
    float nearestPartMetres = 0.0f; ///< from the camera to the nearest part of the rider or the horse
};

struct Shot {
    int seed, level;
    const char* species;
    /// Brought this far from the horse (0: where it roams), `bearingDegrees`
    /// right of its heading, standing `riseMetres` above the ground there
    /// (a shot up a slope).
    float awayMetres = 0.0f, bearingDegrees = 0.0f, riseMetres = 0.0f;
    double objectiveSeconds = 0.0;  ///< the objective panel is read this long (0: a frame)
    double huntSeconds = 4.0;       ///< of the hunt before the shot
    const char* preset = "high";    ///< graphics preset (Low draws the world below full size)
};

struct KillShots {
    std::unique_ptr<sr::app::Game> game;
    std::filesystem::path data;

    explicit KillShots(int seed) {
        data = std::filesystem::temp_directory_path() / ("sr_kill_camera_view_" + std::to_string(seed));
        std::filesystem::remove_all(data);
        const std::string dataDir = data.string(), seedText = std::to_string(seed);
        const char* argv[] = {"render_kill_camera", "--headless", "--data-dir", dataDir.c_str(), "--seed", seedText.c_str()};
        auto parsed = sr::app::parseOptions(6, const_cast<char**>(argv));
        if (!std::holds_alternative<sr::app::Options>(parsed)) return;
        game = sr::app::Game::start(std::get<sr::app::Options>(parsed));
    }
    ~KillShots() {
        game.reset();
        std::filesystem::remove_all(data);
    }

    sr::game::Gameplay* gameplay() {
        auto all = game->engine().findAll<sr::game::Gameplay>();
        return all.empty() ? nullptr : all.front();
    }
    bool bulletFlying() {
        sr::game::Gameplay* g = gameplay();
        return g && g->bullet_Camera && g->bullet_Camera->activeSelf() && game->engine().time().timeScale == 0.0f;
    }

    std::vector<sr::ModelView*> theirViews() {
        std::vector<sr::ModelView*> views;
        for (sr::ModelView* view : game->engine().findAll<sr::ModelView>())
            if (isRiderOrMount(view->object())) views.push_back(view);
        return views;
    }

    float nearestPart(const std::vector<sr::ModelView*>& views) {
        const glm::vec3 camera = gameplay()->bullet_Camera->transform().position();
        float nearest = std::numeric_limits<float>::max();
        for (sr::ModelView* view : views)
            for (const sr::Ref<sr::SceneObject>& part : view->posedParts())
                if (part) nearest = std::min(nearest, glm::distance(camera, part->transform().position()));
        return nearest;
    }

    /// This frame drawn twice, their views once black and once white.
    Frame measure() {
        std::vector<std::pair<sr::ModelView*, glm::vec4>> tints;
        const std::vector<sr::ModelView*> views = theirViews();
        for (sr::ModelView* view : views) tints.emplace_back(view, view->tint);
        sr::window::Display& display = game->display();
        for (auto& [view, tint] : tints) view->tint = glm::vec4(0.0f, 0.0f, 0.0f, tint.a);
        EXPECT_EQ(display.draw(game->engine()).glErrors, 0);
        const sr::render::Rgba8Image black = display.renderer().readPixels();
        for (auto& [view, tint] : tints) view->tint = glm::vec4(glm::vec3(20.0f), tint.a);
        EXPECT_EQ(display.draw(game->engine()).glErrors, 0);
        const sr::render::Rgba8Image white = display.renderer().readPixels();
        for (auto& [view, tint] : tints) view->tint = tint;
        return {changedShare(black, white), nearestPart(views)};
    }

    /// Brings the nearest `species` to the horse (as `Shot` says) and keeps
    /// it there (its wandering and its agent would walk it away).
    void bringNear(const std::string& species, float awayMetres, float bearingDegrees, float riseMetres) {
        sr::game::Gameplay* g = gameplay();
        sr::SceneObject* horse = g && g->Rider ? g->Rider->root() : nullptr;
        if (!horse) return;
        const glm::vec3 at = horse->transform().position();
        sr::SceneObject* nearest = nullptr;
        for (sr::game::WanderingAI* ai : game->engine().findAll<sr::game::WanderingAI>()) {
            sr::SceneObject& animal = ai->object();
            if (animal.name() == species &&
                (!nearest || glm::distance(animal.transform().position(), at) < glm::distance(nearest->transform().position(), at)))
                nearest = &animal;
        }
        if (!nearest) return;
        nearest->getComponent<sr::game::WanderingAI>()->Custom_StopCoroutain();
        nearest->getComponent<sr::game::WanderingAI>()->setEnabled(false);
        if (auto* agent = nearest->getComponent<sr::NavAgent>()) agent->setEnabled(false);
        const glm::vec3 forward = g->Rider->transform().forward();
        const float heading = std::atan2(forward.x, forward.z) + glm::radians(bearingDegrees);
        const glm::vec3 toward{std::sin(heading), 0.0f, std::cos(heading)};
        nearest->transform().setPosition(at + awayMetres * toward + glm::vec3(0.0f, riseMetres, 0.0f));
        runQuietly(*game, "frames 2\n");
    }

    /// Fires at the nearest `species` and measures every frame of the bullet's flight.
    std::vector<Frame> shootAndMeasure(const std::string& species) {
        runQuietly(*game, "aim " + species + "\nfire\n");
        std::vector<Frame> frames;
        while (bulletFlying() && frames.size() < 400) {
            frames.push_back(measure());
            game->headlessFrame();
        }
        return frames;
    }
};

}  // namespace

TEST(KillCameraView, NoBulletCameraFrameShowsTheRiderOrHisHorseUpClose) {
    // Far shots where the herds roam on two maps (one at the Low preset, its
    // world drawn smaller and stretched; the Buffalo is the README's
    // slow-motion shot, whose camera sets off right behind the rider's
    // back), a near one aside (the
    // camera lingers beside the rider longest) and one up a slope ahead
    // (the camera's path climbs past his shoulders).
    const Shot shots[] = {{7, 1, "Zebra"}, {3, 2, "Zebra", 0.0f, 0.0f, 0.0f, 0.0, 4.0, "low"}, {7, 1, "Buffalo", 0.0f, 0.0f, 0.0f, 2.5, 13.0}, {7, 1, "Buffalo", 8.0f, 90.0f, 0.0f},
                          {7, 1, "Zebra", 12.0f, 0.0f, 8.0f}};
    std::size_t passingFrames = 0;
    for (const Shot& shot : shots) {
        SCOPED_TRACE(std::string(shot.species) + " on level " + std::to_string(shot.level) + ", seed " +
                     std::to_string(shot.seed) + ", " + std::to_string(shot.awayMetres) + " m away");
        KillShots run(shot.seed);
        ASSERT_TRUE(run.game);
        const std::string panel = shot.objectiveSeconds > 0.0 ? "wait " + std::to_string(shot.objectiveSeconds) + "\n" : "frames 1\n";
        runQuietly(*run.game, "prefs set-int UNLOCK_LEVELS " + std::to_string(shot.level) +
                                  "\nframes 1\npress Play\nwait-scene HourseSelection 5.2\nframes 1\npress Click_Play\n"
                                  "wait-scene LevelSelection 5.2\nframes 1\npress Click_Level " +
                                  std::to_string(shot.level) + "\nwait-scene GamePlay 5.2\n" + panel +
                                  "press Click_ObjectiveOK\nwait " + std::to_string(shot.huntSeconds) +
                                  "\noptions set graphics.preset " + shot.preset + "\n");
        if (shot.awayMetres > 0.0f) run.bringNear(shot.species, shot.awayMetres, shot.bearingDegrees, shot.riseMetres);
        ASSERT_TRUE(run.game->display().open({.width = kWidth, .height = kHeight, .vsync = false, .offscreen = true, .hidden = true}).ok);
        sr::ui::Canvas::setScreenSize({float(kWidth), float(kHeight)});

        const std::vector<Frame> frames = run.shootAndMeasure(shot.species);
        ASSERT_GT(frames.size(), 250u);  // 4.607 s of real time: about 276 frames
        std::size_t worst = 0, worstPassing = 0, passing = 0;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (frames[i].covered > frames[worst].covered) worst = i;
            if (frames[i].nearestPartMetres > kPassingMetres) continue;
            if (passing++ == 0 || frames[i].covered > frames[worstPassing].covered) worstPassing = i;
        }
        std::cout << shot.species << ": " << frames.size() << " frames, most covered " << frames[worst].covered * 100.0
                  << " % (frame " << worst << "); " << passing << " frames within " << kPassingMetres
                  << " m, most covered " << (passing ? frames[worstPassing].covered * 100.0 : 0.0) << " %\n";
        EXPECT_LE(frames[worst].covered, kMostCoveredShare) << "frame " << worst;
        if (passing) {
            EXPECT_EQ(frames[worstPassing].covered, 0.0) << "frame " << worstPassing;
        }
        passingFrames += passing;
    }
    // The far shots and the one up the slope pass them close.
    EXPECT_GT(passingFrames, 50u);
}
