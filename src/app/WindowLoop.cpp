#include "app/WindowLoop.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <iostream>
#include <mutex>
#include <thread>

#include "content/art/Sprites.h"
#include "hunt/Gameplay.h"
#include "platform/console/Console.h"
#include "platform/core/Log.h"
#include "platform/input/SdlInput.h"
#include "platform/window/Display.h"
#include "platform/window/FrameLog.h"
#include "platform/window/QuitWatchdog.h"
#include "platform/window/WindowInput.h"
#include "run/SceneNames.h"

namespace sr::app {
namespace {

// Console lines typed while the window runs (`scripts/play --console`): read on
// a thread, run on the main thread between frames, one reply each.
class StdinLines {
public:
    void start() {
        std::thread([this] {
            std::string line;
            while (std::getline(std::cin, line)) {
                std::lock_guard lock(mutex_);
                lines_.push_back(line);
            }
        }).detach();  // blocked in getline until input ends; never joined
    }
    bool pop(std::string& out) {
        std::lock_guard lock(mutex_);
        if (lines_.empty()) return false;
        out = std::move(lines_.front());
        lines_.pop_front();
        return true;
    }

private:
    std::mutex mutex_;
    std::deque<std::string> lines_;
};

}  // namespace

// The mouse belongs to the hunt (captured: it looks and fires) only while
// the player is hunting; every panel, the objective, a pause or an ad gives
// the pointer back to the UI.
bool huntWantsMouse(Engine& engine) {
    if (engine.appPaused() || engine.scene().name() != game::scenes::kHunt) return false;
    auto hunts = engine.findAll<game::Gameplay>();
    if (hunts.empty()) return false;
    game::Gameplay* g = hunts.front();
    if (g->Panel_Objective && g->Panel_Objective->isLive()) return false;
    return g->CanFire();
}

int runWindow(Game& game) {
    const Options& o = game.options();
    window::Display& display = game.display();
    render::WindowDesc desc;
    desc.width = o.windowWidth;
    desc.height = o.windowHeight;
    desc.fullscreen = o.fullscreen;
    if (auto s = display.open(desc); !s) {
        std::fprintf(stderr, "savanna-rider: cannot open the window: %s\n", s.message.c_str());
        return 1;
    }
    art::Image icon = art::appIcon(64);
    display.setIcon(icon.rgba.data(), icon.w, icon.h);
    window::QuitWatchdog::arm();  // after SDL's signal handlers, which it chains to
    window::Display::keepScreenAwake();  // a hunt is watched, not typed into
    Log::write("Window: " + display.context().description());

    window::WindowInput input(game.engine(), display.context().windowSize());
    StdinLines console;
    if (o.console) console.start();
    window::FrameLog frameLog;
    if (o.frameLog && !frameLog.open(*o.frameLog))
        std::fprintf(stderr, "savanna-rider: cannot write the frame log %s\n", o.frameLog->c_str());

    double last = window::Display::seconds();
    bool running = true;
    for (std::uint64_t frame = 0; running; ++frame) {
        const double frameStart = window::Display::seconds();
        running = display.pumpEvents(input) && !window::QuitWatchdog::signalled();
        std::string line;
        while (o.console && console.pop(line)) {
            auto reply = console::Console::instance().handleLine(line);
            game.engine().flushDeferred();
            if (reply) std::cout << *reply << '\n' << std::flush;
            if (console::Console::instance().quitRequested()) running = false;
        }
        double now = window::Display::seconds();
        game.frame(now - last);
        last = now;
        SdlInput::setMouseCaptured(huntWantsMouse(game.engine()));
        display.draw(game.engine());
        display.present();
        if (frame == 1) window::Display::startControllers();
        frameLog.record((window::Display::seconds() - frameStart) * 1000.0, game.engine().scene().name());
        if (!display.context().vsync()) {
            // No vsync: cap at 120 frames a second rather than spin a core.
            window::Display::sleepSeconds(1.0 / 120.0 - (window::Display::seconds() - now));
        }
    }
    window::QuitWatchdog::requested();  // the shutdown gets the same second
    display.close();
    return 0;
}

}  // namespace sr::app
