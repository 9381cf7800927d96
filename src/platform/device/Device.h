#pragma once
// Device services: opening a URL, the running platform, the screen sleep
// timeout. On a phone these are the OS's; on the desktop the URL goes to the
// desktop's opener, started directly (no shell), http/https only.

#include <string>
#include <string_view>
#include <vector>

namespace sr {

enum class RuntimePlatform { Desktop, Android, IPhone };

class Device {
public:
    static RuntimePlatform platform();
    static void setPlatform(RuntimePlatform p);
    static bool parsePlatform(std::string_view name, RuntimePlatform& out);

    /// Headless runs only log what they would open.
    static void setHeadless(bool headless);
    /// Opens an http/https URL with the desktop's opener (xdg-open), logging
    /// "Opening URL: <url>"; anything else is refused with a log line.
    /// Returns true when the URL was accepted.
    static bool openUrl(const std::string& url);
    /// Every URL accepted this run, oldest first (tests, console).
    static const std::vector<std::string>& openedUrls();

    /// Keep the screen awake while the game runs (no screen saver / sleep).
    static void setScreenNeverSleeps(bool never);
    static bool screenNeverSleeps();
};

}  // namespace sr
