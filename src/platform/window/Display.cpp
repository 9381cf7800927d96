#include "platform/window/Display.h"

#include <SDL.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/window/WindowInput.h"
#include "platform/ui/Widget.h"

namespace sr::window {
namespace {
Display::SceneDrawer g_drawer;
}

void Display::setSceneDrawer(SceneDrawer drawer) { g_drawer = std::move(drawer); }

Display::~Display() { close(); }

render::Status Display::open(const render::WindowDesc& desc) {
    // The click that brings the window back to the front is the player's
    // click (RESUME on the pause panel the lost focus opened): SDL drops a
    // press within 10 ms of the focus change unless told otherwise.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    renderer_.prepare();  // the sprites are drawn while the window opens
    if (auto s = context_.open(desc); !s) return s;
    if (auto s = renderer_.init(context_); !s) {
        context_.close();
        return s;
    }
    return render::Status::success();
}

void Display::close() {
    renderer_.shutdown();  // GPU resources go before their context
    context_.close();
}

const render::FrameStats& Display::draw(Engine& engine) {
    glm::ivec2 fb = context_.drawableSize();
    // An installed drawer replaces the whole frame, begin and end included; without one, an empty
    // frame is run.
    if (g_drawer) {
        g_drawer(renderer_, engine, fb);
    } else {
        renderer_.beginFrame({});
        renderer_.endFrame();
    }
    return renderer_.stats();
}

bool Display::pumpEvents(WindowInput& input) {
    // The window's real size first: a switch to or from fullscreen, or a
    // window manager that placed the window its own way, need not announce
    // the size it left the window at, and every click is read against it.
    followWindowSize();
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e))
        if (!input.handle(e)) open = false;
    input.eventsDone();
    followWindowSize();
    return open;
}

void Display::followWindowSize() {
    const glm::ivec2 size = context_.windowSize();
    if (size.x > 0 && size.y > 0 && glm::vec2(size) != ui::Canvas::screenSize())
        ui::Canvas::setScreenSize(glm::vec2(size));
}

double Display::seconds() {
    // The counter's starting point is arbitrary, so only differences between two calls mean
    // anything.
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void Display::sleepSeconds(double s) {
    // SDL waits in whole milliseconds and the cast rounds down: 0.0169 s becomes 16 ms. The test
    // keeps a negative value out of the unsigned cast.
    if (s > 0) SDL_Delay(static_cast<Uint32>(s * 1000.0));
}

void Display::setIcon(const unsigned char* rgba, int width, int height) {
    // The surface borrows the caller's pixels, four bytes each in R, G, B, A order. SDL makes its
    // own copy for the icon, so the surface can be freed at once.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    SDL_SetWindowIcon(context_.window(), s);
    SDL_FreeSurface(s);
}

void Display::keepScreenAwake() { SDL_DisableScreenSaver(); }

void Display::startControllers() {
    // SDL counts subsystem starts, so this keeps a repeated call from adding another.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::write(std::string("Game controllers unavailable: ") + SDL_GetError());
}

bool Display::setFullscreen(bool fullscreen) {
    SDL_Window* w = context_.window();
    if (!w) return false;
    if (SDL_SetWindowFullscreen(w, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::write(std::string("Fullscreen not changed: ") + SDL_GetError());
        return false;
    }
    followWindowSize();  // the next frame is laid out at the new size, not the old one
    return true;
}

bool Display::fullscreen() const {
    SDL_Window* w = context_.window();
    // The desktop fullscreen flag includes the `SDL_WINDOW_FULLSCREEN` bit, so this test covers
    // the mode `setFullscreen` uses.
    return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0;
}

render::Status Display::screenshot(const std::string& path) const { return renderer_.screenshot(path); }

}  // namespace sr::window
