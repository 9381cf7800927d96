/*
 * Judges from the environment alone and tries no connection, so a DISPLAY naming a dead server
 * still counts as reachable; outside desktop Linux the answer is fixed.
 */
#include "platform/window/DisplayCheck.h"

#include <cstdlib>

namespace sr::window {

#if defined(__linux__) && !defined(__EMSCRIPTEN__) && !defined(__ANDROID__)
namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace
#endif

bool displayReachable() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && !defined(__ANDROID__)
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("SDL_VIDEODRIVER");
#else
    return true;
#endif
}

}  // namespace sr::window
