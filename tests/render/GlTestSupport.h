#pragma once
// Keeps the GL driver's modules (Mesa's EGL, the DRI driver, LLVM) mapped
// until the process ends. SDL unloads them when video shuts down, and the
// few bytes Mesa keeps in its own globals then look leaked to LeakSanitizer;
// pinned, they stay reachable and the sanitizer builds report only our own.

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace sr::render::gltest {

inline void pinGlDriverModules() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            for (const char* driver : {"_dri.so", "libEGL_mesa", "libgallium", "libLLVM", "libglapi"})
                if (name && std::strstr(name, driver)) dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

}  // namespace sr::render::testing
