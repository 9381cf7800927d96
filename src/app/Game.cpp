#include "app/Game.h"

#include <cstdio>

#include "app/RenderWiring.h"
#include "content/Scenes.h"
#include "platform/console/Registry.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/device/Device.h"
#include "platform/settings/DataDirLock.h"
#include "platform/settings/PrefsStore.h"
#include "platform/tween/Tween.h"
#include "platform/window/MessageBox.h"

namespace sr::app {

std::unique_ptr<Game> Game::start(const Options& options) {
    Log::setVerbose(options.verbose);
    Random::seed(options.seed);
    RuntimePlatform platform = RuntimePlatform::Desktop;
    Device::parsePlatform(options.platform, platform);
    Device::setPlatform(platform);
    Device::setHeadless(options.headless);

    settings::holdDataDirOrExit(options.dataDir, options.headless ? nullptr : &window::showErrorMessage);
    auto store = PrefsStore::open(options.dataDir);
    if (!store || store->status() == PrefsOpenStatus::Unwritable) {
        std::fprintf(stderr, "savanna-rider: cannot write the data directory %s\n", options.dataDir.c_str());
        return nullptr;
    }
    Prefs::install(std::move(store));

    std::unique_ptr<Game> game(new Game(options));
    tween::install(game->engine_);
    wireRendering();
    content::registerScenes(game->engine_);
    registerGameMembers();
    registerConsoleCommands(*game);

    auto& registry = console::Registry::instance();
    for (auto& [path, value] : options.overrides) {
        if (!registry.hasSetter(path)) {
            std::fprintf(stderr, "savanna-rider: --set %s: no such editor value\n", path.c_str());
            return nullptr;
        }
    }
    // Editor-value overrides apply each time a scene is built, before its components wake.
    game->engine_.addHook(FramePhase::SceneBuilt, [game = game.get()] {
        for (auto& [path, value] : game->options_.overrides)
            if (auto err = console::Registry::instance().set(path, value))
                Log::write("--set " + path + ": " + *err);
    });
    game->engine_.loadSceneNow("MainScene");
    return game;
}

Game::~Game() = default;

// The engine (and every scene) goes first, then the store closes with a final checkpoint.
Game::StoreCloser::~StoreCloser() { Prefs::install(nullptr); }

void Game::headlessFrame() { engine_.frame(kHeadlessFrame); }

}  // namespace sr::app
