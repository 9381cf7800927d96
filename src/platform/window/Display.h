#pragma once
// Display: the GL window (or, headless, an offscreen one) and the renderer,
// drawing the engine's scenes. The window loop presents every frame; the
// headless game opens an offscreen display only when `screenshot` asks for a
// frame, so a headless run without screenshots never touches GL.

#include <functional>
#include <memory>
#include <string>

#include "platform/render/GlContext.h"
#include "platform/render/Renderer.h"

namespace sr {
class Engine;
}

namespace sr::window {

class Display {
public:
    /// Draws one frame of the engine into the renderer (between beginFrame
    /// and endFrame). Installed by the scene renderer.
    using SceneDrawer = std::function<void(render::Renderer&, Engine&, glm::ivec2 framebuffer)>;
    static void setSceneDrawer(SceneDrawer drawer);

    Display() = default;
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    render::Status open(const render::WindowDesc& desc);
    void close();
    bool isOpen() const { return context_.isOpen(); }

    /// Renders the engine's current frame into the back buffer.
    const render::FrameStats& draw(Engine& engine);
    /// Writes the last drawn frame as a PNG (valid until `present`).
    render::Status screenshot(const std::string& path) const;
    void present() { context_.swap(); }

    // --- the window's own services -------------------------------------------------
    /// Handles every pending window event; false once the window should close.
    /// The UI canvas follows the window's real size before and after them.
    bool pumpEvents(class WindowInput& input);
    /// Lays the UI out (and reads clicks) at the window's size as SDL has it now.
    void followWindowSize();
    /// Seconds on a monotonic clock.
    static double seconds();
    static void sleepSeconds(double s);
    void setIcon(const unsigned char* rgba, int width, int height);
    /// No screen saver or display sleep while the game runs.
    static void keepScreenAwake();
    /// The game controller subsystem, started after the first frame (it can
    /// take 0.4 s, which the first frame must not wait for).
    static void startControllers();
    /// Desktop-resolution fullscreen or back to the window; false (logged) if SDL refuses.
    bool setFullscreen(bool fullscreen);
    bool fullscreen() const;
    /// Swap on vertical blank; false when the driver refuses the interval.
    bool setVsync(bool on) { return context_.setVsync(on); }

    render::GlContext& context() { return context_; }
    render::Renderer& renderer() { return renderer_; }

private:
    render::GlContext context_;
    render::Renderer renderer_;
};

}  // namespace sr::window
