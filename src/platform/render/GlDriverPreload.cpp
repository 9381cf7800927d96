#include "platform/render/GlDriverPreload.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#define SR_GL_DRIVER_PRELOAD 1
#endif

namespace sr::render {

namespace {

#ifdef SR_GL_DRIVER_PRELOAD

// Where distributions install Mesa's driver module: Debian's multiarch
// folder first (the game's own package), then the lib64 and plain layouts.
constexpr const char* kDriverFolders[] = {
#ifdef SR_LIBRARY_ARCHITECTURE
    "/usr/lib/" SR_LIBRARY_ARCHITECTURE "/dri",
#endif
    "/usr/lib64/dri",
    "/usr/lib/dri",
};
// Every Mesa driver there is the same module under another name (hard
// links), so the software one stands for whichever the display picks: the
// dynamic loader knows a module it has loaded by its file, not its name.
constexpr const char* kDriverModule = "swrast_dri.so";

bool nvidiaGlInstalled() {
    for (const char* folder : kDriverFolders) {
        const std::filesystem::path libs = std::filesystem::path(folder).parent_path();
        std::error_code ec;
        if (std::filesystem::exists(libs / "libGLX_nvidia.so.0", ec)) return true;
    }
    return false;
}

std::string driverModule() {
    if (std::getenv("LIBGL_DRIVERS_PATH") || nvidiaGlInstalled()) return {};
    for (const char* folder : kDriverFolders) {
        const std::filesystem::path module = std::filesystem::path(folder) / kDriverModule;
        std::error_code ec;
        if (std::filesystem::is_regular_file(module, ec)) return module.string();
    }
    return {};
}

struct Preload {
    std::mutex mutex;
    std::thread worker;
    bool started = false;
    ~Preload() {
        if (worker.joinable()) worker.join();
    }
};

Preload& preload() {
    static Preload p;
    return p;
}

#endif

}  // namespace

void preloadGlDriver() {
#ifdef SR_GL_DRIVER_PRELOAD
    Preload& p = preload();
    std::lock_guard lock(p.mutex);
    if (p.started) return;
    p.started = true;
    // The same flags as Mesa's own loader, so its later load is a lookup.
    // The handle is never closed: the driver stays for the process's life
    // anyway (GlContext keeps it mapped until exit).
    const std::string module = driverModule();  // looked up here, on the caller's thread
    if (module.empty()) return;
    p.worker = std::thread([module] { ::dlopen(module.c_str(), RTLD_NOW | RTLD_GLOBAL); });
#endif
}

void awaitGlDriverPreload() {
#ifdef SR_GL_DRIVER_PRELOAD
    Preload& p = preload();
    std::lock_guard lock(p.mutex);
    if (p.worker.joinable()) p.worker.join();
#endif
}

}  // namespace sr::render
