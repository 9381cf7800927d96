#pragma once
// XvfbDisplay: a private X server (Xvfb, 1280×720×24) for the length of a
// benchmark, so the windowed game runs in a real X window (GLX on llvmpipe)
// rather than on SDL's offscreen driver. Picks a free display number, waits
// for its socket and stops the server (by its own pid) when destroyed.
// SR_XVFB_DISPLAY=N pins the number (a machine shared with other runs).
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

extern char** environ;

namespace sr::bench {

class XvfbDisplay {
public:
    XvfbDisplay() {
        const char* pinned = std::getenv("SR_XVFB_DISPLAY");
        const int firstNumber = pinned && *pinned ? std::atoi(pinned) : 90;
        const int lastNumber = pinned && *pinned ? firstNumber + 1 : 140;
        for (int n = firstNumber; n < lastNumber && pid_ <= 0; ++n) {
            if (std::filesystem::exists(socketOf(n)) || std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                continue;
            const std::string display = ":" + std::to_string(n);
            const char* argv[] = {"Xvfb", display.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp", nullptr};
            pid_t pid = 0;
            if (posix_spawnp(&pid, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!std::filesystem::exists(socketOf(n)) && std::chrono::steady_clock::now() < deadline &&
                   ::waitpid(pid, nullptr, WNOHANG) == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (std::filesystem::exists(socketOf(n))) {
                pid_ = pid;
                display_ = display;
            } else {
                ::kill(pid, SIGTERM);
                ::waitpid(pid, nullptr, 0);
            }
        }
    }
    ~XvfbDisplay() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool ok() const { return pid_ > 0; }
    /// The DISPLAY value, e.g. ":90".
    const std::string& display() const { return display_; }

private:
    static std::filesystem::path socketOf(int n) { return "/tmp/.X11-unix/X" + std::to_string(n); }

    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace sr::bench
