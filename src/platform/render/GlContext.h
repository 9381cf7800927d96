#pragma once
// GlContext: the SDL2 window and its OpenGL context.
//
// Start-up tries OpenGL ES 3.0 first (the phone-portable subset every shader
// is written for) and falls back to desktop GL 3.3 core; shaders get the
// matching `#version` line from `shaderHeader()`. With `offscreen` (headless
// mode, CI) the window lives on SDL's offscreen driver: an EGL pbuffer on
// Mesa llvmpipe, no display needed, rendering exactly the windowed frame.
//
// Every SDL call is checked and a failure comes back as a Status naming the
// step; `close()` undoes start-up in reverse order (context, window, video).

#include <string>

#include <glm/glm.hpp>

#include "platform/render/NonCopyable.h"
#include "platform/render/Status.h"

struct SDL_Window;

namespace sr::render {

struct WindowDesc {
    std::string title = "Savanna Rider";
    int width = 1280;          ///< screen coordinates (points); the drawable may be larger on high-DPI
    int height = 720;
    bool resizable = true;
    bool fullscreen = false;   ///< desktop-resolution fullscreen
    bool highDpi = true;       ///< ask for a full-resolution drawable on high-DPI screens
    bool vsync = true;         ///< swap on vertical blank (adaptive where offered)
    bool offscreen = false;    ///< SDL's offscreen driver: no display, EGL pbuffer
    bool hidden = false;       ///< create the window unshown
    int msaaSamples = 0;       ///< multisampling of the default framebuffer (0 = off); dropped when refused
};

enum class GlFlavour { None, Gles3, GlCore33 };

class GlContext : NonCopyable {
public:
    ~GlContext() { close(); }

    /// Opens the window and makes its context current. Fails with a message
    /// when no display or no GL 3.3 / ES 3.0 context can be had.
    Status open(const WindowDesc& desc);
    /// Destroys context, window and the video subsystem, in that order. Idempotent.
    void close();
    bool isOpen() const { return context_ != nullptr; }

    /// Shows the back buffer (after Renderer::endFrame()), then waits until
    /// it is drawn, as an X window's swap does: no frame is still in the
    /// rasteriser while the next is built.
    void swap();
    /// true when the requested swap interval was accepted.
    bool setVsync(bool on);
    bool vsync() const { return vsync_; }

    glm::ivec2 drawableSize() const;  ///< pixels of the framebuffer
    glm::ivec2 windowSize() const;    ///< screen coordinates (mouse space)
    GlFlavour flavour() const { return flavour_; }
    /// "#version 300 es" + precision, or "#version 330 core", each with a newline.
    const char* shaderHeader() const;
    /// "OpenGL ES 3.2 Mesa 22.3.6 on llvmpipe (...)": for the log and reports.
    const std::string& description() const { return description_; }
    int msaaSamples() const { return msaaSamples_; }
    SDL_Window* window() const { return window_; }

private:
    Status createWindowAndContext(const WindowDesc& desc, int msaaSamples);
    bool tryContext(GlFlavour flavour);
    void waitForFrame();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool videoStarted_ = false;
    bool vsync_ = false;
    int msaaSamples_ = 0;
    GlFlavour flavour_ = GlFlavour::None;
    std::string description_;
};

}  // namespace sr::render
