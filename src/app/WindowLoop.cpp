#include "app/WindowLoop.h"

#include <cstdio>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "content/art/Sprites.h"
#include "hunt/Gameplay.h"
#include "platform/console/Console.h"
#include "platform/console/LineReader.h"
#include "platform/core/Log.h"
#include "platform/input/SdlInput.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/Display.h"
#include "platform/window/FrameLog.h"
#include "platform/window/QuitWatchdog.h"
#include "platform/window/WindowInput.h"
#include "run/SceneNames.h"

namespace sr::app {

// The mouse belongs to the hunt (captured: it looks and fires) only while
// the player is hunting; every panel, the objective, a pause or an ad gives
// the pointer back to the UI.
bool huntWantsMouse(Engine& engine) {
    if (engine.appPaused() || engine.scene().name() != game::scenes::kHunt) return false;
    // An ad on screen takes its click (to close it) even in the frames before
    // its pause reaches the engine: a captured mouse would swallow that click.
    if (ui::UiSystem::covered()) return false;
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
    // The icon is drawn in software: on a worker while the window opens.
    std::future<art::Image> iconLater = std::async(std::launch::async, [] { return art::appIcon(64); });
    if (auto s = display.open(desc); !s) {
        std::fprintf(stderr, "savanna-rider: cannot open the window: %s\n", s.message.c_str());
        return 1;
    }
    art::Image icon = iconLater.get();
    display.setIcon(icon.pixels.data(), icon.width, icon.height);
    window::QuitWatchdog::arm();  // after SDL's signal handlers, which it chains to
    window::Display::keepScreenAwake();  // a hunt is watched, not typed into
    Log::write("Window: " + display.context().description());

    window::WindowInput input(game.engine(), display.context().windowSize());
    // Console lines typed while the window runs (`scripts/play --console`):
    // read on a thread, run on the main thread between frames, one reply each.
    std::unique_ptr<console::BackgroundLineReader> stdinLines;
    if (o.console) stdinLines = std::make_unique<console::BackgroundLineReader>(std::cin);
    window::FrameLog frameLog;
    if (o.frameLog && !frameLog.open(*o.frameLog))
        std::fprintf(stderr, "savanna-rider: cannot write the frame log %s\n", o.frameLog->c_str());

    double last = window::Display::seconds();
    bool running = true;
    for (std::uint64_t frame = 0; running; ++frame) {
        const double frameStart = window::Display::seconds();
        running = display.pumpEvents(input) && !window::QuitWatchdog::signalled();
        std::string line;
        console::ReadResult read;
        while (stdinLines && stdinLines->poll(read, line)) {
            if (read == console::ReadResult::End) {
                running = false;  // end of input quits, as it does headless
                break;
            }
            std::optional<std::string> reply =
                read == console::ReadResult::TooLong ? console::kTooLongReply : game.console().handleLine(line);
            game.engine().flushDeferred();
            if (reply) std::cout << *reply << '\n' << std::flush;
            if (game.console().quitRequested()) running = false;
        }
        double now = window::Display::seconds();
        game.frame(now - last);
        last = now;
        SdlInput::setMouseCaptured(huntWantsMouse(game.engine()));
        display.draw(game.engine());
        display.present();
        if (frame == 1) {
            // The first menu frame is on screen: now what it did not need.
            window::Display::startControllers();
            display.renderer().prepareWorld();
        }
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
