// `screenshot FILE`: a PNG of the current frame. Headless runs open an
// offscreen GL display (SDL's offscreen driver, EGL on Mesa) at the first
// screenshot and render the same frame a window would show: part of the
// app's window-or-headless choice, so it lives here.
#include <cstdlib>

#include "app/Game.h"
#include "platform/console/Console.h"
#include "platform/console/Reply.h"
#include "platform/window/Display.h"

namespace sr::app {

void registerScreenshotCommand(Game& game) {
    Game* g = &game;
    game.console().add(
        "screenshot", "screenshot FILE", "write a PNG of the current frame", [g](const console::Args& a) {
            if (a.size() != 1 || a[0].empty()) return console::Reply::failure("usage: screenshot FILE");
            window::Display& display = g->display();
            if (!display.isOpen()) {
                if (g->options().headless) setenv("SDL_VIDEODRIVER", "offscreen", 0);
                render::WindowDesc desc;
                desc.width = g->options().windowWidth;
                desc.height = g->options().windowHeight;
                desc.offscreen = g->options().headless;
                desc.hidden = g->options().headless;
                desc.vsync = false;
                if (auto s = display.open(desc); !s) return console::Reply::failure("no display: " + s.message);
            }
            display.draw(g->engine());
            if (auto s = display.screenshot(a[0]); !s) return console::Reply::failure(s.message);
            return console::Reply::success(a[0]);
        });
}

}  // namespace sr::app
