/*
 * Asks the page's JavaScript whether its last save failed; a missing Module.persist counts as not
 * failing.
 */
#include "platform/settings/BrowserStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace sr::settings {

bool browserSavesFailing() {
#ifdef __EMSCRIPTEN__
    return EM_ASM_INT({ return Module.persist && Module.persist.failing ? 1 : 0; }) != 0;
#else
    return false;
#endif
}

}  // namespace sr::settings
