#include "platform/window/MessageBox.h"

#include <SDL.h>

namespace sr::window {

void showErrorMessage(const char* title, const char* text) {
    // SDL shows a message box without SDL_Init or a window of ours; it fails
    // (and we carry on) where no display is reachable.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr);
}

}  // namespace sr::window
