// `screenshot FILE [--replace]`: a PNG of the current frame. Headless runs
// open an offscreen GL display (SDL's offscreen driver, EGL on Mesa) at the
// first screenshot and render the same frame a window would show: part of
// the app's window-or-headless choice, so it lives here. Where the file may
// go is app/ScreenshotFile.h.
#include <cstdlib>

#include "app/Game.h"
#include "app/ScreenshotFile.h"
#include "platform/console/Console.h"
#include "platform/console/Reply.h"
#include "platform/render/Image.h"
#include "platform/window/Display.h"

namespace sr::app {

void registerScreenshotCommand(Game& game) {
    Game* g = &game;
    game.console().add(
        "screenshot", "screenshot FILE [--replace]",
        "write a PNG of the current frame to a new file (a bare name: a new file in the screenshots folder); "
        "--replace writes over an existing regular file",
        [g](const console::Args& a) {
            const bool replace = a.size() == 2 && a[1] == "--replace";
            // A first word that starts with "--" is a flag put first, not a
            // file name ("screenshot --replace" names no file at all).
            if (a.empty() || a.size() > 2 || (a.size() == 2 && !replace) || a[0].empty() || a[0].starts_with("--"))
                return console::Reply::failure("usage: screenshot FILE [--replace]");
            auto target = screenshotTarget(a[0], replace, g->options().dataDir / "screenshots");
            if (auto* refused = std::get_if<std::string>(&target)) return console::Reply::failure(*refused);
            const ScreenshotTarget& where = std::get<ScreenshotTarget>(target);
            auto opened = ScreenshotFile::open(where);  // before drawing: a refused path costs no frame
            if (auto* refused = std::get_if<std::string>(&opened)) return console::Reply::failure(*refused);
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
            const std::vector<std::uint8_t> png = render::encodePng(display.renderer().readPixels());
            if (png.empty()) return console::Reply::failure("screenshot: nothing to write (no frame)");
            if (auto error = std::get<ScreenshotFile>(opened).write(png)) return console::Reply::failure(*error);
            // The name as given, or for a bare name where it went.
            return console::Reply::success(a[0].find('/') == std::string::npos ? where.path.string() : a[0]);
        });
}

}  // namespace sr::app
