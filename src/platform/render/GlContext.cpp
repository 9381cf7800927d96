#include "platform/render/GlContext.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/render/GlDriverPreload.h"

namespace sr::render {

namespace {

const char* flavourName(GlFlavour flavour) {
    switch (flavour) {
        case GlFlavour::Gles3: return "OpenGL ES 3.0";
        case GlFlavour::GlCore33: return "OpenGL 3.3 core";
        case GlFlavour::None: break;
    }
    return "none";
}

void setContextAttributes(GlFlavour flavour) {
    const bool es = flavour == GlFlavour::Gles3;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, es ? 0 : SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
}

void setFramebufferAttributes(int msaaSamples) {
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // A browser composites its canvas over the page, blending by the canvas's
    // alpha; an opaque canvas is drawn as it is, with nothing beneath it.
#ifdef __EMSCRIPTEN__
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
#endif
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, msaaSamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, msaaSamples > 0 ? msaaSamples : 0);
}

// Mesa unloads its GL driver when the display closes, though what the driver
// set up once for the whole process (its compiler's tables) stays allocated.
// Once the module is gone that memory looks leaked to the leak checker, which
// can no longer even name the module. Keeping the driver mapped until exit,
// as a process that never closed its display would, keeps both right.
void keepGlDriverLoaded() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            if (name.ends_with("_dri.so") || name.find("libgallium") != std::string_view::npos)
                static_cast<std::vector<std::string>*>(out)->emplace_back(name);
            return 0;
        },
        &drivers);
    // Outside the iteration: RTLD_NOLOAD finds the loaded module, RTLD_NODELETE pins it.
    for (const std::string& driver : drivers)
        if (void* handle = ::dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) ::dlclose(handle);
#endif  // a browser's WebGL context has no driver module to keep
}

}  // namespace

Status GlContext::open(const WindowDesc& desc) {
    if (isOpen()) return Status::failure("render: window already open");

    // 1. Video subsystem. The offscreen driver is chosen by hint so a headless
    //    run needs no environment set up by the caller.
    if (desc.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return Status::failure(fmt::format(
            "render: SDL video init failed: {} (no display? headless runs use SDL_VIDEODRIVER=offscreen)",
            SDL_GetError()));
    }
    videoStarted_ = true;

    // 2. Window and context; multisampling is a wish, dropped if refused.
    //    The driver a worker may be loading (GlDriverPreload.h) is waited for first.
    awaitGlDriverPreload();
    Status made = createWindowAndContext(desc, desc.msaaSamples);
    if (!made && desc.msaaSamples > 0) {
        sr::Log::write(fmt::format("render: {}x MSAA refused ({}); trying without", desc.msaaSamples, made.message));
        made = createWindowAndContext(desc, 0);
    }
    if (!made) {
        close();
        return made;
    }

    // 3. Swap interval.
    setVsync(desc.vsync);
    keepGlDriverLoaded();

    description_ = fmt::format("{} ({}) on {}, driver {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                               flavourName(flavour_), reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                               SDL_GetCurrentVideoDriver());
    sr::Log::write("render: " + description_);
    return Status::success();
}

Status GlContext::createWindowAndContext(const WindowDesc& desc, int msaaSamples) {
    setFramebufferAttributes(msaaSamples);
    setContextAttributes(GlFlavour::Gles3);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (desc.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (desc.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (desc.hidden) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(desc.width, 1), std::max(desc.height, 1), flags);
    if (!window_) return Status::failure(fmt::format("render: SDL_CreateWindow failed: {}", SDL_GetError()));

    std::string refusals;
    for (GlFlavour flavour : {GlFlavour::Gles3, GlFlavour::GlCore33}) {
        if (tryContext(flavour)) break;
        refusals += fmt::format(" {}: {};", flavourName(flavour), SDL_GetError());
    }
    if (!context_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return Status::failure("render: no GL context could be created:" + refusals);
    }

    int samples = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
    msaaSamples_ = samples;
    return Status::success();
}

bool GlContext::tryContext(GlFlavour flavour) {
    setContextAttributes(flavour);
    SDL_GLContext context = SDL_GL_CreateContext(window_);
    if (!context) return false;
    if (SDL_GL_MakeCurrent(window_, context) != 0) {
        SDL_GL_DeleteContext(context);
        return false;
    }
    // Some drivers hand out an older context than asked: insist on 3.0 ES / 3.3 core.
    const int version = epoxy_gl_version();
    const bool desktop = epoxy_is_desktop_gl();
    const bool enough = flavour == GlFlavour::Gles3 ? (!desktop && version >= 30) : (desktop && version >= 33);
    if (!enough) {
        SDL_SetError("got %s %d.%d", desktop ? "GL" : "GL ES", version / 10, version % 10);
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context);
        return false;
    }
    context_ = context;
    flavour_ = flavour;
    return true;
}

void GlContext::close() {
    if (context_) {
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        context_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted_ = false;
    }
    flavour_ = GlFlavour::None;
    description_.clear();
}

void GlContext::swap() {
    if (!window_) return;
    SDL_GL_SwapWindow(window_);
    waitForFrame();
}

// In an X window the swap itself waits for the frame's pixels, so this wait
// returns at once. The offscreen driver's swap returns before the frame is
// drawn, and llvmpipe would queue frames behind it, each holding its binned
// scene (tens of megabytes at the peak; one frame drawn behind the one being
// built still held two scenes, 7 MB more than a window): the frame is drawn
// before the next is built, as in a window. A browser presents when the
// frame's callback returns and allows no waiting on a fence (WebGL's longest
// client wait is zero): nothing to do there.
void GlContext::waitForFrame() {
#ifndef __EMSCRIPTEN__
    if (!context_) return;
    GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glClientWaitSync(drawn, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64{2'000'000'000});
    glDeleteSync(drawn);
#endif
}

bool GlContext::setVsync(bool on) {
    if (!context_) return false;
    bool accepted;
    if (on) {
        // Adaptive vsync tears instead of halving the rate on a missed frame.
        accepted = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    } else {
        accepted = SDL_GL_SetSwapInterval(0) == 0;
    }
    if (!accepted) sr::Log::write(fmt::format("render: swap interval refused: {}", SDL_GetError()));
    vsync_ = on && accepted;
    return accepted;
}

glm::ivec2 GlContext::drawableSize() const {
    glm::ivec2 size{0, 0};
    if (window_) SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

glm::ivec2 GlContext::windowSize() const {
    glm::ivec2 size{0, 0};
    if (window_) SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

const char* GlContext::shaderHeader() const {
    if (flavour_ == GlFlavour::GlCore33) return "#version 330 core\n";
    return "#version 300 es\n"
           "precision highp float;\n"
           "precision highp int;\n"
           "precision highp sampler2D;\n"
           "precision highp sampler2DShadow;\n";
}

}  // namespace sr::render
