// What the options layer costs a headless hunt frame: the real "GamePlay"
// scene (map, navmesh, the level's herd, controller, HUD), the rider
// cantering in a circle, one engine frame per iteration, side by side:
//   bare          the hunt as it was
//   options       with the options layer (HuntComfort, the captions, the
//                 screen's controller), nobody touching the look
//   looking       the same with a look every frame and the aim assist on
//                 for it (the assist walks the living animals)
//   steering      the same with the steering assist on
// Also the options file: a save (write, fsync, rename, directory fsync) and
// a read. Budget: the hunt frame <= 16 us; the layer should be near-free.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "content/Scenes.h"
#include "content/scenes/OptionsContent.h"
#include "hunt/Gameplay.h"
#include "menus/MainScene.h"
#include "options/OptionsFile.h"
#include "options/OptionsStore.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/settings/PrefsStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UiSystem.h"
#include "run/LevelCatalogue.h"

using namespace sr;

namespace {

constexpr double kFrame = 1.0 / 60.0;

enum class Variant { Bare, Options, Looking, Steering };

struct Hunt {
    std::unique_ptr<AudioService> audio;
    std::unique_ptr<Engine> engine;

    explicit Hunt(Variant v) {
        Random::seed(1);
        Device::setHeadless(true);
        Prefs::install(PrefsStore::inMemory());
        game::OptionsStore::install(game::OptionsStore::inMemory());
        auto& options = *game::OptionsStore::current();
        if (v == Variant::Looking) options.setText("assist.aimMouse", "true");
        if (v == Variant::Steering) options.setText("assist.steering", "true");
        audio = std::make_unique<AudioService>(AudioOutput::Recorder);
        engine = std::make_unique<Engine>();
        tween::install(*engine);
        Input::reset();
        Input::install(*engine);
        content::registerScenes(*engine);
        if (v != Variant::Bare) engine->addHook(FramePhase::SceneBuilt, [] { content::buildOptionsLayer(); });
        *game::MainScene::levelInfo = game::LevelInfo();
        game::MainScene::levelInfo->MaxLevel(41);
        game::MainScene::levelInfo->HouseNum(1);
        game::applyLevelRow(*game::levelRow(14), *game::MainScene::levelInfo);
        engine->loadSceneNow("GamePlay");
        engine->frame(kFrame);
        ui::UiSystem::press("Click_ObjectiveOK", std::nullopt);
        for (int i = 0; i < 180; ++i) engine->frame(kFrame);  // the herd spawned, the rider up
        Input::setHeadlessRide({0.35f, 0.75f});                 // a canter in a wide circle
        for (int i = 0; i < 120; ++i) engine->frame(kFrame);
    }
    ~Hunt() {
        Input::reset();
        engine.reset();
        audio.reset();
        game::OptionsStore::install(nullptr);
    }
};

void huntFrame(benchmark::State& state) {
    const auto variant = static_cast<Variant>(state.range(0));
    Hunt hunt(variant);
    for (auto _ : state) {
        if (variant == Variant::Looking) Input::addHeadlessLook({0.2f, 0.0f});
        hunt.engine->frame(kFrame);
    }
    state.SetLabel(variant == Variant::Bare      ? "bare"
                   : variant == Variant::Options ? "options"
                   : variant == Variant::Looking ? "looking, aim assist"
                                                 : "steering assist");
}
BENCHMARK(huntFrame)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond)->MinTime(1.0)
    ->Repetitions(5)->ReportAggregatesOnly(true);

std::filesystem::path benchDir() {
    auto dir = std::filesystem::temp_directory_path() / ("sr-options-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

void optionsSave(benchmark::State& state) {
    const auto dir = benchDir();
    game::GameOptions o;
    for (auto _ : state) {
        o.masterVolume = o.masterVolume > 0.5f ? 0.4f : 0.9f;
        if (game::writeOptionsFile(dir / game::kOptionsFileName, o)) state.SkipWithError("save failed");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(optionsSave)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void optionsRead(benchmark::State& state) {
    const auto dir = benchDir();
    game::writeOptionsFile(dir / game::kOptionsFileName, game::GameOptions());
    for (auto _ : state) benchmark::DoNotOptimize(game::readOptionsFile(dir / game::kOptionsFileName));
    std::filesystem::remove_all(dir);
}
BENCHMARK(optionsRead)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
