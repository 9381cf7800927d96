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
#include "platform/core/ReturnFreedMemory.h"
#include "platform/render/RasterThreads.h"

int main(int argc, char** argv) {
    sr::render::capRasterThreads();  // first: setenv before any thread could read the environment
    sr::returnBigBlocksWhenFreed();   // before the big blocks: the window's uploads
    auto parsed = sr::app::parseOptions(argc, argv);
    if (auto* code = std::get_if<int>(&parsed)) return *code;
    sr::app::Options options = std::get<sr::app::Options>(parsed);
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
    if (!options.headless) return sr::app::runWindow(*game);
    return sr::app::runConsole(*game, std::cin);
}
