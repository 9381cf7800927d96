#include "platform/window/EarlyVideo.h"

#include <cstdlib>

#include <SDL.h>

namespace sr::window {

namespace {

constexpr const char* kComposeFileVariable = "XCOMPOSEFILE";

}  // namespace

EarlyVideo::EarlyVideo(bool wanted) {
#ifdef __EMSCRIPTEN__
    wanted = false;  // a browser page has no X input method; the canvas opens as it did
#endif
    if (!wanted) return;
    const bool playerChoseCompose = std::getenv(kComposeFileVariable) != nullptr;
    if (!playerChoseCompose) ::setenv(kComposeFileVariable, "/dev/null", 1);
    // A failure is left to GlContext::open, which starts video again and names the error.
    started_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!playerChoseCompose) ::unsetenv(kComposeFileVariable);
}

EarlyVideo::~EarlyVideo() {
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace sr::window
