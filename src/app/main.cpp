// savanna-rider: the game executable. Window mode plays in a window with
// sound; --headless plays the same game on a virtual clock, driven by the
// console (stdin) or a script.

#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/BrowserLoop.h"
#include "app/Game.h"
#include "app/Options.h"
#include "app/WindowLoop.h"
#include "platform/render/GlDriverPreload.h"
#include "platform/core/ReturnFreedMemory.h"
#include "platform/render/RasterThreads.h"
#include "platform/window/DisplayCheck.h"
#include "platform/window/EarlyVideo.h"

int main(int argc, char** argv) {
    sr::render::capRasterThreads();  // first: setenv before any thread could read the environment
    sr::returnBigBlocksWhenFreed();   // before the big blocks: the window's uploads
    auto parsed = sr::app::parseOptions(argc, argv);
    if (auto* code = std::get_if<int>(&parsed)) return *code;
    sr::app::Options options = std::get<sr::app::Options>(parsed);
    const bool windowed = !options.headless && !options.script;
    if (windowed && !sr::window::displayReachable()) {
        std::fprintf(stderr, "%s\n", sr::window::kNoDisplayMessage);
        return 2;
    }
    // A window is coming: video starts while this is the only thread
    // (EarlyVideo.h), then the GL driver loads on a worker meanwhile.
    sr::window::EarlyVideo video(windowed);
    if (windowed) sr::render::preloadGlDriver();
    auto game = sr::app::Game::start(options);
    if (!game) return 2;
#ifdef __EMSCRIPTEN__
    return sr::app::runBrowser(std::move(game));
#endif
    if (options.script) {
        std::ifstream in(*options.script);
        if (!in) {
            std::fprintf(stderr, "savanna-rider: cannot read %s\n", options.script->c_str());
            return 2;
        }
        return sr::app::runConsole(*game, in);
    }
    if (!options.headless) return game->closingStatus(sr::app::runWindow(*game));
    return sr::app::runConsole(*game, std::cin);
}
