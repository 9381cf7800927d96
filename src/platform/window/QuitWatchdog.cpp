#include "platform/window/QuitWatchdog.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace sr::window {
namespace {

// Written from a signal handler: only lock-free atomics and write(2) there.
int g_wakeWrite = -1;
std::atomic<bool> g_signalled{false};
struct sigaction g_previous[2];  // SIGTERM, SIGINT, as they were before arm()

int slotOf(int sig) { return sig == SIGTERM ? 0 : 1; }

void wake() {
    if (g_wakeWrite < 0) return;
    const char byte = 'q';
    [[maybe_unused]] const ssize_t n = ::write(g_wakeWrite, &byte, 1);  // a full pipe already holds a wake-up
}

void install(int sig);

void onSignal(int sig) {
    g_signalled.store(true);
    wake();
    const struct sigaction& before = g_previous[slotOf(sig)];
    if (!(before.sa_flags & SA_SIGINFO) && before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN)
        before.sa_handler(sig);  // SDL's: queues its quit event
    // SDL's handler puts itself back with signal(); stay in front of it.
    install(sig);
}

void install(int sig) {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(sig, &action, nullptr);
}

}  // namespace

void QuitWatchdog::arm(double graceSeconds) {
    if (g_wakeWrite >= 0) return;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    const int wakeRead = fds[0];
    ::fcntl(wakeRead, F_SETFL, 0);  // the watch thread blocks on it
    g_wakeWrite = fds[1];
    std::thread([wakeRead, graceSeconds] {
        char byte = 0;
        for (;;) {
            const ssize_t n = ::read(wakeRead, &byte, 1);
            if (n == 1) break;
            if (n < 0 && errno != EINTR) return;  // cannot watch: the loop's own quit still works
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(graceSeconds));
        ::_exit(0);  // still here: the frame or the shutdown is stuck (see the header)
    }).detach();  // waits for a quit for the whole run; never joined
    for (int sig : {SIGTERM, SIGINT}) {
        sigaction(sig, nullptr, &g_previous[slotOf(sig)]);
        install(sig);
    }
}

void QuitWatchdog::requested() { wake(); }

bool QuitWatchdog::signalled() { return g_signalled.load(); }

}  // namespace sr::window
