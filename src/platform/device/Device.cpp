#include "platform/device/Device.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cctype>
#include <csignal>

#include "platform/core/Log.h"

extern char** environ;

namespace sr {
namespace {

RuntimePlatform g_platform = RuntimePlatform::Desktop;
bool g_headless = false;
bool g_neverSleep = false;
std::vector<std::string> g_opened;

bool isWebUrl(const std::string& url) {
    auto starts = [&](std::string_view p) {
        if (url.size() <= p.size()) return false;
        for (std::size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    if (!starts("http://") && !starts("https://")) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;  // no spaces or control characters
    return true;
}

}  // namespace

RuntimePlatform Device::platform() { return g_platform; }
void Device::setPlatform(RuntimePlatform p) { g_platform = p; }

bool Device::parsePlatform(std::string_view name, RuntimePlatform& out) {
    if (name == "desktop") out = RuntimePlatform::Desktop;
    else if (name == "android") out = RuntimePlatform::Android;
    else if (name == "iphone") out = RuntimePlatform::IPhone;
    else return false;
    return true;
}

void Device::setHeadless(bool headless) { g_headless = headless; }

bool Device::openUrl(const std::string& url) {
    if (!isWebUrl(url)) {
        Log::write("Refused to open a link that is not http/https");
        return false;
    }
    g_opened.push_back(url);
    Log::write("Opening URL: " + url);
    if (g_headless) return true;
#ifdef __EMSCRIPTEN__
    // In a browser a link opens in a new tab, cut off from the game's page.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
#else
    // Started directly with an argument vector: the URL is never seen by a shell.
    std::signal(SIGCHLD, SIG_IGN);  // the opener is not waited for: let the kernel reap it
    pid_t pid = 0;
    char prog[] = "xdg-open";
    std::vector<char*> argv{prog, const_cast<char*>(url.c_str()), nullptr};
    if (posix_spawnp(&pid, prog, nullptr, nullptr, argv.data(), environ) != 0)
        Log::write("Could not start xdg-open for the link");
#endif
    return true;
}

const std::vector<std::string>& Device::openedUrls() { return g_opened; }

void Device::setScreenNeverSleeps(bool never) { g_neverSleep = never; }
bool Device::screenNeverSleeps() { return g_neverSleep; }

}  // namespace sr
