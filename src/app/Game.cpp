#include "app/Game.h"

#include <cstdio>

#include "ads/AdsHost.h"
#include "ads/AdsInit.h"
#include "app/RenderWiring.h"
#include "content/Scenes.h"
#include "content/scenes/OptionsContent.h"
#include "hunt/HuntInit.h"
#include "menus/MenusInit.h"
#include "options/OptionsInit.h"
#include "options/OptionsStore.h"
#include "platform/audio/AudioService.h"
#include "platform/console/Registry.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/settings/DataDir.h"
#include "platform/settings/DataDirLock.h"
#include "platform/settings/PrefsStore.h"
#include "platform/settings/UnsavedFiles.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Widget.h"
#include "platform/window/MessageBox.h"
#include "platform/window/WindowInput.h"
#include "run/RunState.h"
#include "sound/SoundInit.h"
#include "trophies/TrophiesInit.h"
#include "trophies/TrophyStore.h"

namespace sr::app {

Game::Game(const Options& options) : options_(options), registry_(std::make_unique<console::Registry>()) {}

std::unique_ptr<Game> Game::start(const Options& options) {
    Log::setVerbose(options.verbose);
    Random::seed(options.seed);
    RuntimePlatform platform = RuntimePlatform::Desktop;
    Device::parsePlatform(options.platform, platform);
    Device::setPlatform(platform);
    Device::setHeadless(options.headless);
    // Headless, the UI is laid out for the --window shape (the screenshots'
    // frame); a window sets its own size once it is open.
    if (options.headless)
        ui::Canvas::setScreenSize({float(options.windowWidth), float(options.windowHeight)});

    std::unique_ptr<Game> game(new Game(options));
    if (!game->startSubsystems()) return nullptr;
    return game;
}

// The start-up order, top to bottom; ~Game stops them in the reverse order.
bool Game::startSubsystems() {
    // 0. The run's state: fresh, whatever an earlier Game in this process left.
    game::RunState::reset();

    // 1. The progress store: every scene reads it (Prefs::get) from its first
    //    frame. One game per data dir: the lock comes first (a second copy
    //    says so and exits 3 here, having opened nothing else).
    settings::holdDataDirOrExit(options_.dataDir, options_.headless ? nullptr : &window::showErrorMessage);
    auto store = PrefsStore::open(options_.dataDir);
    if (!store || store->status() == PrefsOpenStatus::Unwritable) {
        std::string why = settings::whyUnwritable(options_.dataDir);
        if (why.empty() && store) why = store->whyNotSaved();
        std::fprintf(stderr, "savanna-rider: cannot write the data directory %s: %s\n", options_.dataDir.c_str(),
                     why.empty() ? "the progress store could not be created there" : why.c_str());
        return false;
    }
    Prefs::install(std::move(store));

    // 2. The engine: the frame loop and the scene registry; tweens run in its frames.
    engine_ = std::make_unique<Engine>();
    tween::install(*engine_);

    // 3. Audio: the recorder headless, the sound card in a window. Before the
    //    first scene is built, because the music starts as soon as its source wakes.
    audio_ = std::make_unique<AudioService>(options_.headless ? AudioOutput::Recorder : AudioOutput::Mixer);
    audio_->attachTo(*engine_);

    // 4. The ad networks: the simulated SDKs, their threads, their clock ticked
    //    each frame before the executor drains.
    game::AdsHost::Settings adsSettings;
    adsSettings.seed = options_.seed;
    adsSettings.fixedFrameSeconds = options_.headless ? kHeadlessFrame : 0.0;
    ads_ = game::AdsHost::attach(*engine_, adsSettings);

    // 5. Input: the merged input state each frame, and the window's events
    //    into it. SDL's event type stays in platform/ and in this wiring; the
    //    window's sinks outlive a Game, so ours is added once a process.
    Input::install(*engine_);
    static bool sinkAdded = false;
    if (!sinkAdded) {
        window::WindowInput::addSink([](const SDL_Event& e) { SdlInput::handleEvent(e); });
        sinkAdded = true;
    }

    // 6. Rendering: the scene renderer handed the ad overlay, the banner and
    //    the content's sprites (animation poses are written when read: the
    //    renderer poses what it draws).
    render::SceneRenderer& sceneRenderer = wireRendering(ads_);

    // 7. Options: opened from their file and applied (volumes, bindings,
    //    graphics, the window's switches once it opens).
    auto optionsStore = game::OptionsStore::open(game::optionsFileFor(options_.headless, options_.dataDir));
    optionsStore_ = optionsStore.get();
    game::OptionsStore::install(std::move(optionsStore));
    //    The trophy book, in its own file beside the options; the hunt reports to it.
    game::TrophyStore::install(game::TrophyStore::open(game::trophyFileBeside(optionsStore_->file())));

    //    Changes a full disk refused are tried again about once a second,
    //    so they reach the disk when room comes back even if nothing else changes.
    engine_->addHook(FramePhase::Input, [this] { retryHeldSaves(); });

    // 8. Scenes: their builders, then every scene gets the options layer.
    content::registerScenes(*engine_);

    // 9. The console: the standard commands, then each subsystem's commands
    //    and what `get`, `call` and `--set` reach in its classes.
    console::Registry& registry = *registry_;
    registerStandardCommands(*this, registry);
    game::initMenus(registry);
    game::initHunt(console_, registry, [this] { headlessFrame(); });
    game::initSound(*audio_, console_, registry);
    game::initAds(*ads_, console_, registry);
    registerScreenshotCommand(*this);
    game::initTrophies(console_, registry);
    game::initOptions(*optionsStore_, *engine_, sceneRenderer,
                      {display_, options_.headless, options_.fullscreen}, console_, registry);
    engine_->addHook(FramePhase::SceneBuilt, [] { content::buildOptionsLayer(); });

    // 10. Editor-value overrides (--set): checked now, applied each time a
    //     scene is built, before its components wake.
    for (auto& [path, value] : options_.overrides) {
        if (!registry.hasSetter(path)) {
            badFlag("--set " + console::printable(path) + ": no such editor value");
            return false;
        }
        if (auto wants = registry.checkValue(path, value)) {
            badFlag("--set " + console::printable(path) + "=" + console::printable(value) + ": " + *wants);
            return false;
        }
    }
    engine_->addHook(FramePhase::SceneBuilt, [this] {
        for (auto& [path, value] : options_.overrides)
            if (auto err = registry_->set(path, value)) Log::write("--set " + path + ": " + *err);
    });

    // 11. The first screen.
    engine_->loadSceneNow("MainScene");
    return true;
}

// The reverse of startSubsystems; every step copes with a start that stopped early.
Game::~Game() {
    display_.close();                            // GPU resources before the scenes they draw
    game::TrophyStore::install(nullptr);          // 7. the trophy book
    if (optionsStore_) game::OptionsStore::install(nullptr);   // 7. options
    if (ads_) ads_->shutdown();                  // 4. SDK threads joined, pending callbacks dropped
    audio_.reset();                              // 3. the device closes; the scenes' sources then find none
    engine_.reset();                             // 2. the engine's shutdown hooks, then every scene torn down
    Prefs::install(nullptr);                     // 1. the progress store's final checkpoint
    game::RunState::reset();                     // 0. the run's state, fresh for a next Game
}

void Game::headlessFrame() { engine_->frame(kHeadlessFrame); }

void Game::retryHeldSaves() {
    constexpr int kFramesBetweenRetries = 60;
    if (++framesSinceRetry_ < kFramesBetweenRetries) return;
    framesSinceRetry_ = 0;
    PrefsStore& prefs = Prefs::get();
    if (prefs.unsavedCount() > 0) prefs.saveHeld();
    if (optionsStore_ && optionsStore_->unsaved()) optionsStore_->saveHeld();
}

std::string Game::checkUnsavedAtQuit() {
    std::string lost;
    PrefsStore& prefs = Prefs::get();
    if (!prefs.saveHeld()) {
        const std::size_t n = prefs.unsavedCount();
        lost = std::to_string(n) + (n == 1 ? " setting (" : " settings (") + prefs.whyNotSaved() + ")";
    }
    if (optionsStore_) optionsStore_->saveHeld();
    if (const std::string files = settings::UnsavedFiles::describe(); !files.empty())
        lost += (lost.empty() ? "" : ", ") + files;
    unsavedAtQuit_ = lost;
    return lost;
}

int Game::closingStatus(int status) {
    const std::string lost = unsavedAtQuit_ ? *unsavedAtQuit_ : checkUnsavedAtQuit();
    if (lost.empty()) return status;
    std::fprintf(stderr, "savanna-rider: quitting with changes that are not on disk: %s\n", lost.c_str());
    return status == 0 ? kUnsavedExitCode : status;
}

}  // namespace sr::app
