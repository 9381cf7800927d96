#ifdef __EMSCRIPTEN__
#include "app/BrowserLoop.h"

#include <cstdio>
#include <string>

#include <emscripten.h>

#include "app/WindowLoop.h"
#include "platform/console/Console.h"
#include "platform/core/Log.h"
#include "platform/input/SdlInput.h"
#include "platform/window/Display.h"
#include "platform/window/WindowInput.h"

namespace sr::app {
namespace {

// The page owns the game from main's return until the tab closes.
struct BrowserGame {
    std::unique_ptr<Game> game;
    std::unique_ptr<window::WindowInput> input;  // null when headless
    double last = 0;
    std::uint64_t frame = 0;
    bool stopped = false;  // the store went to another tab
};
BrowserGame* g_browser = nullptr;

double nowSeconds() { return emscripten_get_now() / 1000.0; }

void tick() {
    BrowserGame& b = *g_browser;
    Game& game = *b.game;
    game.display().pumpEvents(*b.input);
    double now = nowSeconds();
    game.frame(now - b.last);
    b.last = now;
    SdlInput::setMouseCaptured(huntWantsMouse(game.engine()));
    game.display().draw(game.engine());
    game.display().present();
    if (b.frame == 0) EM_ASM({ if (Module.onFirstFrame) Module.onFirstFrame(); });
    if (b.frame == 1) window::Display::startControllers();
    ++b.frame;
}

// The headless page with `draw` in its address: the console alone moves the
// game, and each animation frame shows where it stands (the browser test
// looks at the hunt this way).
void drawOnly() {
    BrowserGame& b = *g_browser;
    b.game->display().draw(b.game->engine());
    b.game->display().present();
    if (b.frame == 0) EM_ASM({ if (Module.onFirstFrame) Module.onFirstFrame(); });
    ++b.frame;
}

bool pageAsksToDraw() { return EM_ASM_INT({ return Module.drawHeadless ? 1 : 0; }) != 0; }

bool openCanvas(Game& game) {
    const Options& o = game.options();
    window::Display& display = game.display();
    render::WindowDesc desc;
    desc.width = o.windowWidth;
    desc.height = o.windowHeight;
    if (auto s = display.open(desc); !s) {
        std::fprintf(stderr, "savanna-rider: cannot open the canvas: %s\n", s.message.c_str());
        return false;
    }
    Log::write("Window: " + display.context().description());
    return true;
}

}  // namespace

int runBrowser(std::unique_ptr<Game> started) {
    g_browser = new BrowserGame{std::move(started), nullptr, nowSeconds(), 0};
    Game& game = *g_browser->game;
    if (!game.options().headless) {
        if (!openCanvas(game)) return 1;
        g_browser->input = std::make_unique<window::WindowInput>(game.engine(),
                                                                 game.display().context().windowSize());
        // 0 frames a second: the browser's animation frame paces the loop.
        emscripten_set_main_loop(tick, 0, false);
    } else if (pageAsksToDraw()) {
        if (!openCanvas(game)) return 1;
        emscripten_set_main_loop(drawOnly, 0, false);
    }
    EM_ASM({ if (Module.onGameReady) Module.onGameReady(); });
    return 0;
}

}  // namespace sr::app

// The console for the page's script: runs one line between frames and
// returns its reply ("" for a blank or comment line). `quit` stops the frame loop.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sr_console_line(const char* line) {
    static std::string reply;
    if (!sr::app::g_browser) return "error: the game has not started";
    if (sr::app::g_browser->stopped) return "error: the game is open in another tab";
    auto& console = sr::app::g_browser->game->console();
    auto answer = console.handleLine(line ? line : "");
    sr::app::g_browser->game->engine().flushDeferred();
    reply = answer ? *answer : std::string();
    if (console.quitRequested()) emscripten_cancel_main_loop();
    return reply.c_str();
}

// Another tab takes the game over (web/pre.js): no more frames and no more
// console lines here, so nothing more is written to the store it hands over.
extern "C" EMSCRIPTEN_KEEPALIVE void sr_page_stop() {
    if (!sr::app::g_browser || sr::app::g_browser->stopped) return;
    sr::app::g_browser->stopped = true;
    emscripten_cancel_main_loop();
}
#endif
