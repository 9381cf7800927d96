#pragma once
// A hunt on the real engine, headless, on the virtual clock: the managers and
// the hunt controller with its HUD and panels as the game builds them, over a
// small stand-in world (eight horses, the rider, both cameras, the bullet and
// the blood template). The store is in memory; sounds go to the recorder.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/scenes/HuntScene.h"
#include "hunt/Gameplay.h"
#include "menus/Loading.h"
#include "menus/MainScene.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/settings/PrefsStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UiSystem.h"
#include "run/EventManager.h"
#include "run/LevelCatalogue.h"

namespace sr::game::testing {

inline constexpr const char* kTestHunt = "TestHunt";
inline constexpr double kFrame = 1.0 / 60.0;

inline content::HuntWorld standInWorld() {
    content::HuntWorld world;
    for (int mount = 1; mount <= Gameplay::kMountCount; ++mount) {
        auto horse = SceneObject::create("Horse" + std::to_string(mount));
        horse->setActive(false);
        world.horses.push_back(horse);
    }
    world.rider = SceneObject::create("Rider");
    world.freeCamera = SceneObject::create("FreeCamera");
    world.bulletCamera = SceneObject::create("bullet_Camera");
    world.bullet = SceneObject::create("bullet");
    world.blood = SceneObject::create("blood");
    world.blood->setActive(false);
    return world;
}

struct HuntFixture : ::testing::Test {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<AudioService> audio;

    void SetUp() override {
        Device::setHeadless(true);
        Prefs::install(PrefsStore::inMemory());
        *MainScene::levelInfo = LevelInfo();
        MainScene::levelInfo->MaxLevel(41);
        MainScene::levelInfo->HouseNum(1);
        Loading::SceneName.clear();
        Gameplay::rewardCaller.clear();
        engine = std::make_unique<Engine>();
        audio = std::make_unique<AudioService>(AudioOutput::Recorder);
        tween::install(*engine);
        content::registerScenes(*engine);
        engine->registerScene(kTestHunt, [](Scene&) {
            content::buildManagers();
            content::buildHuntController(standInWorld());
        });
    }
    void TearDown() override {
        engine.reset();  // the scenes go before the sound device
        audio.reset();
    }

    /// Opens a hunt of `level` (as a level button leaves the record) and runs its first frame.
    void startHunt(int level) {
        applyLevelRow(*levelRow(level), *MainScene::levelInfo);
        engine->loadSceneNow(kTestHunt);
        frames(1);
        audio->takeStartedSounds();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(kFrame);
    }
    void seconds(double s) { frames(static_cast<int>(std::lround(s * 60.0))); }

    Gameplay& hunt() { return *engine->findAll<Gameplay>().at(0); }
    LevelInfo& level() { return *MainScene::levelInfo; }
    EventManager& hub() { return *EventManager::instance; }

    /// Effect clips started since the last call (the music source is left out).
    std::vector<std::string> clips() {
        std::vector<std::string> out;
        for (auto& s : audio->takeStartedSounds())
            if (s.source == "effect") out.push_back(s.clip);
        return out;
    }
    static bool shown(const Ref<SceneObject>& o) { return o && o->activeSelf(); }
    static std::string text(const Ref<ui::Text>& t) { return t ? t->text : "<none>"; }
    static std::string description(const Ref<SceneObject>& panel) {
        SceneObject* d = panel->findChild("window")->findChild("description");
        return d->getComponent<ui::Text>()->text;
    }
    /// Clicks a button as a user would; true when exactly one was clicked.
    static bool press(const char* handler) {
        return ui::UiSystem::press(handler, std::nullopt) == ui::PressResult::Clicked;
    }
    /// Runs the clock out: OK, then the whole level's time and one frame more.
    void runOutOfTime() {
        ASSERT_TRUE(press("Click_ObjectiveOK"));
        seconds(level().Time() + 0.1);
    }
};

}  // namespace sr::game::testing
